/*
 * Keeps one process-wide reporter that install() replaces and shared() hands out, making a
 * LogAnalyticsReporter when none is held.
 */
#include "AnalyticsReporter.h"

#include "LogAnalyticsReporter.h"

namespace wzplatform {

namespace {

std::unique_ptr<AnalyticsReporter>& installed() {
    static std::unique_ptr<AnalyticsReporter> reporter;
    return reporter;
}

}  // namespace

AnalyticsReporter& AnalyticsReporter::shared() {
    std::unique_ptr<AnalyticsReporter>& reporter = installed();
    if (!reporter) reporter = std::make_unique<LogAnalyticsReporter>();
    return *reporter;
}

void AnalyticsReporter::install(std::unique_ptr<AnalyticsReporter> reporter) {
    // Destroys the reporter held before, so references to it from shared() end here.
    installed() = std::move(reporter);
}

}  // namespace wzplatform
