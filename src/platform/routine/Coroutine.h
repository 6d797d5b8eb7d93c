#pragma once

// The coroutine library's names, wherever the standard library keeps them: the browser build's library
// has them only in its experimental form.
#if __has_include(<coroutine>)
#include <coroutine>
namespace octo::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace octo::coro
#else
#include <experimental/coroutine>
namespace octo::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace octo::coro
#endif
