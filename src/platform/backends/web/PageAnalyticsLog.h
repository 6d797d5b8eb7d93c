#pragma once

#include "platform/analytics/AnalyticsLog.h"

namespace octo {

// The page's analytics log: each record's JSON line is kept in the page, where whoever automates it
// reads them, and written to the console.
class PageAnalyticsLog final : public AnalyticsLog {
public:
    void Append(const AnalyticsRecord& record) override;
};

}  // namespace octo
