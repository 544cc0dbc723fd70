#pragma once
// The bridge to the Java side of the app (the Android activity that shows advertisements and
// store screens). The game calls void methods with no argument or one text on the activity
// object; the Java side answers with messages (object name, method, one text) that reach the
// named scene object at the start of the next frame.
//
// On the desktop the DesktopJavaBridge stands in: it logs each call and can be told to answer
// the way the Android side would. The JNI bridge (engine/platform/jni) talks to a real VM.
#include "engine/core/engine.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dusk {

// An opaque reference to a Java class or object; empty when the lookup failed.
struct JavaRef {
    std::shared_ptr<void> ref;
    explicit operator bool() const { return static_cast<bool>(ref); }
};

class JavaBridge {
public:
    virtual ~JavaBridge() = default;
    // A class by its name with dots or slashes ("com.duskhouse.player.DuskPlayer").
    virtual JavaRef findClass(std::string_view name) = 0;
    virtual JavaRef staticObjectField(const JavaRef& cls, std::string_view field) = 0;
    // Fire and forget: failures are logged, nothing comes back.
    virtual void callVoid(const JavaRef& object, std::string_view method, std::optional<std::string> arg) = 0;
};

struct JavaCall {
    std::string method;
    std::optional<std::string> arg;
};

class DesktopJavaBridge : public JavaBridge {
public:
    JavaRef findClass(std::string_view name) override;
    JavaRef staticObjectField(const JavaRef& cls, std::string_view field) override;
    void callVoid(const JavaRef& object, std::string_view method, std::optional<std::string> arg) override;

    const std::vector<JavaCall>& calls() const { return calls_; }
    // Runs after each call is logged: how a test or the desktop build answers like Android.
    std::function<void(const JavaCall&)> onCall;

private:
    std::vector<JavaCall> calls_;
};

// Messages from the Java side, safe to post from any thread, delivered on the main thread
// at the start of a frame with GameObject::sendMessage.
class JavaMessages : public EngineSystem {
public:
    explicit JavaMessages(Engine& engine) : engine_(engine) {}
    void post(std::string object, std::string method, std::string arg);
    void beginFrame() override;

private:
    struct Message {
        std::string object, method, arg;
    };
    Engine& engine_;
    std::mutex mutex_;
    std::vector<Message> queue_;
};

// The bridge the game uses: the desktop stand-in unless another was installed.
JavaBridge& javaBridge();
void setJavaBridge(std::unique_ptr<JavaBridge> bridge);

}  // namespace dusk
