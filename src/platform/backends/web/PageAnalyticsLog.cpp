/*
 * Passes each record as a JSON line to JavaScript, which copies it into a string before the
 * temporary dies and creates Module.octoAnalytics on first use.
 */
#include "platform/backends/web/PageAnalyticsLog.h"

#include <emscripten.h>

#include <string>

namespace octo {
namespace {

// clang-format off
EM_JS(void, octo_page_analytics, (const char* line), {
    const text = UTF8ToString(line);
    (Module.octoAnalytics = Module.octoAnalytics || []).push(text);
    console.log('analytics: ' + text);
});
// clang-format on

}  // namespace

void PageAnalyticsLog::Append(const AnalyticsRecord& record) {
    octo_page_analytics(ToJsonLine(record).c_str());
}

}  // namespace octo
