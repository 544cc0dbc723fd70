/*
 * Records each event in memory, in the log and as a tab-separated file line led by the frame
 * count. The path is fixed at construction, so later setPersistentDataPath calls do not move it.
 */
#include "engine/platform/analytics.h"

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"

namespace dusk {

Analytics::Analytics(Engine& engine) : engine_(engine), file_(Application::persistentDataPath() / "events.log") {}

void Analytics::CustomEvent(std::string_view name) {
    sent_.emplace_back(name);
    Log::instance().info("Analytics: " + std::string(name));
    files::createDirectory(file_.parent_path());
    files::appendText(file_, std::to_string(engine_.time().frameCount()) + "\t" + std::string(name) + "\n");
}

}  // namespace dusk
