/*
 * Checks that ScriptCommand::Parse turns each key line of a script into the expected command. A
 * table of lines feeds one parameterised test, which parses the line and compares the kind and,
 * for key presses, the key. Rows with a trailing # remark and with leading spaces show that
 * neither changes the result.
 */
#include "app/ScriptCommand.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/audio/AudioTestKit.h"

namespace octo {
namespace {

using Kind = ScriptCommand::Kind;

struct KeyLine {
    std::string name;
    std::string line;
    Kind kind;
    Key key;
};

class AKeyLine : public testing::TestWithParam<KeyLine> {};

TEST_P(AKeyLine, NamesTheKeyItPresses) {
    std::string error;
    const std::optional<ScriptCommand> command = ScriptCommand::Parse(GetParam().line, error);
    // The lines below dereference the optional, so a failed parse has to end the test here, with
    // the parser's own message.
    ASSERT_TRUE(command) << error;
    EXPECT_EQ(command->kind, GetParam().kind);
    // A Back command is checked by kind alone, so the Digit1 in the escape row only fills the
    // field.
    if (GetParam().kind == Kind::Key) {
        EXPECT_EQ(command->key, GetParam().key);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, AKeyLine,
                         testing::Values(KeyLine{"One", "key 1", Kind::Key, Key::Digit1},
                                         KeyLine{"Two", "key 2", Kind::Key, Key::Digit2},
                                         KeyLine{"Three", "key 3", Kind::Key, Key::Digit3},
                                         KeyLine{"Tab", "key tab", Kind::Key, Key::Tab},
                                         KeyLine{"Left", "key left", Kind::Key, Key::Left},
                                         KeyLine{"Right", "key right", Kind::Key, Key::Right},
                                         KeyLine{"Up", "key up  # the arrow", Kind::Key, Key::Up},
                                         KeyLine{"Down", "  key down", Kind::Key, Key::Down},
                                         KeyLine{"Enter", "key enter", Kind::Key, Key::Enter},
                                         KeyLine{"Space", "key space", Kind::Key, Key::Space},
                                         KeyLine{"Backspace", "key backspace", Kind::Key, Key::Backspace},
                                         KeyLine{"EscapeIsTheBackKey", "key escape", Kind::Back,
                                                 Key::Digit1}),
                         test::CaseName());

}  // namespace
}  // namespace octo
