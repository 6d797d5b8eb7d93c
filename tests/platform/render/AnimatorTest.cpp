/*
 * Checks that an Animator keeps integer parameters per exact name: the second write to "in"
 * replaces 1 with 2, "out" stays -4, and "In", differing only in case, still reads 0.
 */
#include <gtest/gtest.h>

#include "platform/render/Animator.h"
#include "support/TestWorld.h"

namespace octo {
namespace {

TEST(Animator, IntegerParametersReadZeroUntilSetAndKeepTheirLastValueByName) {
    test::TestWorld t;
    Animator& animator = t.world.CreateObject("fade").AddComponent<Animator>();
    EXPECT_EQ(animator.GetInteger("in"), 0);
    animator.SetInteger("in", 1);
    animator.SetInteger("out", -4);
    animator.SetInteger("in", 2);
    EXPECT_EQ(animator.GetInteger("in"), 2);
    EXPECT_EQ(animator.GetInteger("out"), -4);
    EXPECT_EQ(animator.GetInteger("In"), 0);
}

}  // namespace
}  // namespace octo
