/*
 * Holds the installed bridge, provides the desktop one, and queues incoming Java messages until
 * the frame starts. Desktop references are just strings holding names, so a chain of lookups stays
 * readable.
 */
#include "engine/platform/java_bridge.h"

#include "engine/core/log.h"

namespace dusk {

namespace {
std::unique_ptr<JavaBridge>& installed() {
    static std::unique_ptr<JavaBridge> b = std::make_unique<DesktopJavaBridge>();
    return b;
}
}  // namespace

JavaBridge& javaBridge() { return *installed(); }

void setJavaBridge(std::unique_ptr<JavaBridge> bridge) {
    // Null reinstalls the desktop bridge. The old bridge is destroyed, so references from
    // javaBridge() must not be kept across this call.
    installed() = bridge ? std::move(bridge) : std::make_unique<DesktopJavaBridge>();
}

JavaRef DesktopJavaBridge::findClass(std::string_view name) { return {std::make_shared<std::string>(name)}; }

JavaRef DesktopJavaBridge::staticObjectField(const JavaRef& cls, std::string_view field) {
    if (!cls) return {};
    // The cast holds only for references made by this bridge. Class "a.B" with field "c" gives
    // "a.B.c".
    return {std::make_shared<std::string>(*static_cast<std::string*>(cls.ref.get()) + "." + std::string(field))};
}

void DesktopJavaBridge::callVoid(const JavaRef& object, std::string_view method, std::optional<std::string> arg) {
    if (!object) return;
    JavaCall call{std::string(method), std::move(arg)};
    Log::instance().debug("Java call: " + call.method + (call.arg ? "(\"" + *call.arg + "\")" : "()"));
    calls_.push_back(call);
    // Passes the local copy, which stays valid if the callback makes another call and calls_
    // grows.
    if (onCall) onCall(call);
}

void JavaMessages::post(std::string object, std::string method, std::string arg) {
    std::lock_guard lock(mutex_);
    queue_.push_back({std::move(object), std::move(method), std::move(arg)});
}

void JavaMessages::beginFrame() {
    std::vector<Message> batch;
    {
        std::lock_guard lock(mutex_);
        // Taking the queue and releasing the lock before delivery lets a handler post without
        // deadlock; its message waits for the next beginFrame.
        batch.swap(queue_);
    }
    for (auto& m : batch) {
        GameObject* target = engine_.find(m.object);
        if (!target) {
            Log::instance().warning("A message from Java for '" + m.object + "' found no such object");
            continue;
        }
        // Caught per message, so one failing handler does not stop the rest.
        try {
            target->sendMessage(m.method, Value(m.arg));
        } catch (const std::exception& e) {
            Log::instance().error("Java message " + m.method + " to '" + m.object + "': " + e.what());
        }
    }
}

}  // namespace dusk
