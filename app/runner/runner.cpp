/*
 * Carries out a run: checks the options, sets up an engine and a level, steps it or lets the
 * window do so, and prints the dumps and call results asked for. At frame 0 and after each step,
 * Run::at makes the calls, then the dumps, then posts the replay's messages for the next frame.
 * Exit codes are 2 for bad options, 1 for a failed set-up or a request without a target, and 0
 * otherwise, unless the window returns its own. The log and the NavMesh folders are process-wide,
 * so guards reset them when the run ends.
 */
#include "app/runner/runner.h"

#include "app/runner/engine_state.h"
#include "app/runner/game_types.h"
#include "app/runner/replay.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/level_event.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"
#include "engine/platform/application.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/platform/java_bridge.h"
#include "engine/platform/language.h"
#include "engine/platform/player_settings.h"
#include "engine/platform/screen.h"
#include "engine/platform/scene_manager.h"
#include "engine/scene_io/content_registry.h"
#include "engine/scene_io/json_print.h"
#include "engine/scene_io/level_file.h"
#include "engine/scene_io/level_values.h"
#include "engine/scene_io/scene_json.h"
#include "engine/ui/text.h"
#include "src/config/config_manager.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <map>
#include <stdexcept>

namespace dusk {

namespace {

WindowHooks& windowHooks() {
    static WindowHooks hooks;
    return hooks;
}

// "…@12" → 12, with the text before it; no frame when there is no '@' followed by digits.
std::optional<std::int64_t> splitFrame(std::string& request, const char* option) {
    // The last @ is read as the frame mark, so an @ in the request itself needs a real one after
    // it: Say=a@b@12 gives frame 12 and leaves Say=a@b. A sign, other text or nothing after it
    // throws.
    size_t at = request.rfind('@');
    if (at == std::string::npos) return std::nullopt;
    std::string digits = request.substr(at + 1);
    std::int64_t frame = -1;
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), frame);
    if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size() || frame < 0)
        throw std::invalid_argument(std::string(option) + " '" + request + "': the frame after '@' must be a whole number from 0");
    request.erase(at);
    return frame;
}

void splitComponent(const std::string& text, std::string& path, std::string& component) {
    // Hall/Door:Animator gives the path Hall/Door and the component Animator; with no colon the
    // component is empty. The last colon counts, so a path may hold a colon only if a component
    // follows.
    size_t colon = text.rfind(':');
    path = colon == std::string::npos ? text : text.substr(0, colon);
    component = colon == std::string::npos ? "" : text.substr(colon + 1);
}

// Writes every log line to the run's output while the run lasts.
class LogToStream {
public:
    // The log is shared by the whole process, so its settings are saved here and put back at the
    // end. Its own console is turned off so that lines do not appear twice when out is the
    // console.
    LogToStream(std::ostream& out, bool verbose) : out_(out) {
        auto& log = Log::instance();
        console_ = log.console();
        verbose_ = log.verbose();
        log.setConsole(false);
        log.setVerbose(verbose);
        id_ = log.addSink([this](const LogEntry& e) {
            if (!Log::instance().shows(e)) return;
            if (frame_) out_ << "[frame " << frame_() << "] ";
            out_ << formatForConsole(e) << '\n' << std::flush;
        });
    }
    // --log-frames: each line starts with the frame it was written in.
    void stampFrames(std::function<std::int64_t()> frame) { frame_ = std::move(frame); }
    ~LogToStream() {
        Log::instance().removeSink(id_);
        Log::instance().setConsole(console_);
        Log::instance().setVerbose(verbose_);
    }
    LogToStream(const LogToStream&) = delete;
    LogToStream& operator=(const LogToStream&) = delete;

private:
    std::ostream& out_;
    int id_ = 0;
    bool console_ = true;
    bool verbose_ = false;
    std::function<std::int64_t()> frame_;
};

std::string formatPosition(const glm::vec3& p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return buf;
}

// --log-sounds: one line per sound started, so a test can see what was heard and where.
void logSoundStart(const Voice& v) {
    const char* kind = v.oneShot ? "one-shot" : v.params.loop ? "loop" : "once";
    std::string line = std::string("Sound ") + kind + " '" + (v.params.clip ? v.params.clip->name : "") + "' at " +
                       formatPosition(v.params.position);
    // The voice may have no live source; the line then gives only the clip and the position.
    if (AudioSource* s = v.source.get(); s && !s->destroyed()) line += " from '" + s->gameObject().path() + "'";
    Log::instance().info(line);
}

// A text in a language other than the default: what the player reads, beside the designed
// text its field keeps.
Json shownTextState(const Component& c) {
    // findSystem is used because a dump must not create the system. Null, here and below, means
    // that there is nothing to add to the dump.
    auto* language = c.engine().findSystem<Language>();
    if (!language || language->isDefault()) return nullptr;
    const bool text = dynamic_cast<const Text*>(&c) || c.typeName() == std::string_view("TextMesh");
    if (!text) return nullptr;
    Value designed = getField(c, "text");
    if (!designed.isString()) return nullptr;
    Json state = Json::object();
    state["shown"] = language->shown(designed.asString());
    return state;
}

// What a component shows besides its fields: an animator's running state, a text's shown
// text.
Json componentState(const Component& c) {
    auto* animator = dynamic_cast<const Animator*>(&c);
    if (!animator) return shownTextState(c);
    AnimatorStateInfo info = animator->getCurrentAnimatorStateInfo();
    Json state = Json::object();
    state["current"] = info.name;
    state["normalizedTime"] = info.normalizedTime;
    state["inTransition"] = animator->isInTransition();
    Json params = Json::object();
    for (auto& [name, value] : animator->parameterValues()) params[name] = valueToJson(value, TypeDesc{Kind::Any});
    state["parameters"] = std::move(params);
    return state;
}

Component* findComponent(const GameObject& o, const std::string& wanted) {
    // Takes a type name with an optional index, from 0, among the matches: AudioSource[1] is the
    // second. Base types match too, so a base name finds a derived component. Destroyed ones are
    // not counted. An index that is not a number leaves 0, the first.
    std::string type = wanted;
    size_t index = 0;
    if (auto b = wanted.find('['); b != std::string::npos && wanted.back() == ']') {
        type = wanted.substr(0, b);
        std::string n = wanted.substr(b + 1, wanted.size() - b - 2);
        std::from_chars(n.data(), n.data() + n.size(), index);
    }
    size_t seen = 0;
    for (auto& c : o.components()) {
        if (c->destroyed()) continue;
        bool matches = false;
        for (const TypeInfo* t = &c->typeInfo(); t; t = t->base)
            if (t->name == type) matches = true;
        if (matches && seen++ == index) return c.get();
    }
    return nullptr;
}

std::filesystem::path findContentDir(const std::string& given) {
    // A given folder is returned unchecked. Otherwise the working folder's content comes first,
    // then the one fixed at build time if there is one.
    if (!given.empty()) return given;
    if (files::exists("content/scenes.json")) return "content";
#ifdef DUSK_CONTENT_DIR
    return DUSK_CONTENT_DIR;
#else
    return "content";
#endif
}

}  // namespace

// Empty when the build names no such folder; go() passes the same empty value to NavMesh to switch
// the folder off again.
std::filesystem::path shippedSurfaceFolder() {
#ifdef DUSK_SURFACES_DIR
    return DUSK_SURFACES_DIR;
#else
    return {};
#endif
}

std::vector<Resolution> parseScreenModes(const std::string& text) {
    std::vector<Resolution> modes;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string mode = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        Resolution r;
        int used = 0;
        // %n stores how far the scan got. 1920x1080@60 gives 9 here and 3 for @60, together the
        // full 12, so the length check below catches trailing text. Without an @ part refreshRate
        // keeps Resolution's default, and mode[used] at the end reads the string's closing null.
        bool ok = std::sscanf(mode.c_str(), "%dx%d%n", &r.width, &r.height, &used) == 2;
        if (ok && mode[static_cast<size_t>(used)] == '@') {
            int more = 0;
            ok = std::sscanf(mode.c_str() + used, "@%d%n", &r.refreshRate, &more) == 1;
            used += more;
        }
        if (!ok || used != static_cast<int>(mode.size()) || r.width <= 0 || r.height <= 0 || r.refreshRate <= 0)
            throw std::invalid_argument("--screen-modes '" + text + "': '" + mode +
                                        "' is not a resolution such as 1280x720 or 1920x1080@60");
        modes.push_back(r);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return modes;
}

namespace {

// One run from options to exit code. It keeps references to the options and the stream, so both
// must outlive it.
class Run {
public:
    Run(const RunOptions& o, std::ostream& out) : o_(o), out_(out) {}

    int go() {
        std::vector<DumpRequest> dumps;
        std::vector<CallRequest> calls;
        std::int64_t frames = 1;
        std::vector<InputEvent> replay;
        std::vector<Resolution> screenModes;
        std::optional<double> now;
        try {
            // The request texts, numbers and replay are checked before the engine exists, so a bad
            // option ends with code 2 and no set-up done.
            for (auto& d : o_.dumps) dumps.push_back(parseDumpRequest(d));
            for (auto& c : o_.calls) calls.push_back(parseCallRequest(c));
            if (!(o_.dt > 0.0) || !std::isfinite(o_.dt)) throw std::invalid_argument("--dt must be a positive number of seconds");
            // Rounded up to cover the time asked for: 1 second at 0.3 is 4 frames. The 1e-9 keeps
            // rounding error from adding one when a quotient that should be 250 comes out a hair
            // above. With neither option the run has 1 frame.
            if (o_.frames) frames = *o_.frames;
            else if (o_.seconds) frames = static_cast<std::int64_t>(std::ceil(*o_.seconds / o_.dt - 1e-9));
            if (frames < 0) throw std::invalid_argument("the number of frames cannot be negative");
            // A window without --frames or --seconds runs until it is closed, and one with
            // --seconds on the clock runs as many frames as fit, so any frame may come.
            const bool bounded = o_.headless || o_.frames || (o_.seconds && o_.dtGiven);
            for (auto& d : dumps)
                if (bounded && d.frame && *d.frame > frames)
                    throw std::invalid_argument("--dump at frame " + std::to_string(*d.frame) + " but the run has only " +
                                                std::to_string(frames) + " frames");
            for (auto& c : calls)
                if (bounded && c.frame > frames)
                    throw std::invalid_argument("--call at frame " + std::to_string(c.frame) + " but the run has only " +
                                                std::to_string(frames) + " frames");
            if (!o_.now.empty()) {
                now = Clock::parse(o_.now);
                if (!now) throw std::invalid_argument("--now '" + o_.now + "': expected a time such as 2026-12-22T22:37:00Z");
            }
            if (o_.level.empty()) throw std::invalid_argument("--level is required");
            if (!o_.replay.empty()) {
                ReplayScript script = readReplayScript(o_.replay);
                replay = std::move(script.input);
                messages_ = std::move(script.messages);
            }
            if (!o_.screenModes.empty()) screenModes = parseScreenModes(o_.screenModes);
        } catch (const std::exception& e) {
            out_ << "duskhouse: " << e.what() << std::endl;
            return 2;
        }

        // Has to come before the lines below, which build the cache folder on this path, and
        // before the saved settings are read.
        if (!o_.dataDir.empty()) Application::setPersistentDataPath(o_.dataDir);
        // Walkable surfaces are kept between sessions: a level's first load skips the bake.
        // Only while this run lasts, since the data folder is this run's.
        NavMesh::keepBakedSurfacesIn(Application::persistentDataPath() / "cache");
        NavMesh::readShippedSurfacesFrom(shippedSurfaceFolder());
        struct ForgetBakeFolder {
            // Declared before the engine, so it runs after the engine is gone, and on the early
            // returns below as well.
            ~ForgetBakeFolder() {
                NavMesh::keepBakedSurfacesIn({});
                NavMesh::readShippedSurfacesFrom({});
            }
        } forgetBakeFolder;
        try {
            registerAllTypes();
        } catch (const std::logic_error& e) {
            out_ << "duskhouse: " << e.what() << std::endl;
            return 1;
        }
        addBuiltInEngineStateSections();

        // A run is a start of the game: the config table and file the game keeps for its whole
        // process begin empty, not as an earlier run in this process (a test's) left them on
        // another data folder, where its saves would otherwise go.
        Kelvane::Configuration::ConfigManager::ResetSharedState();
        // Made before the engine so that it outlives it and still catches what is logged while the
        // engine closes.
        LogToStream logs(out_, o_.headless || o_.verbose || Log::instance().verbose());
        EngineOptions eo;
        eo.seed = o_.seed;
        Engine engine(eo);
        // The game starts with the screen and quality the player chose last time in this
        // data folder (headless too: a run on a player's folder repeats what they saw).
        rememberPlayerSettings(engine);
        if (o_.logFrames) logs.stampFrames([&engine] { return static_cast<std::int64_t>(engine.time().frameCount()); });
        // Lines written while the engine closes carry its last frame, read before it goes.
        struct LastFrameStamp {
            LogToStream& logs;
            Engine& engine;
            bool on;
            // Declared after the engine, so this runs first. The earlier stamp refers to the
            // engine; this one holds a copied number instead, so a run that ended at frame 250
            // stamps its closing lines with 250 without reading the engine.
            ~LastFrameStamp() {
                if (on) logs.stampFrames([f = static_cast<std::int64_t>(engine.time().frameCount())] { return f; });
            }
        } lastFrameStamp{logs, engine, o_.logFrames};
        if (o_.logSounds) engine.system<AudioSystem>().setStartListener(logSoundStart);
        if (!screenModes.empty()) engine.system<Screen>().setResolutions(screenModes);
        // Headless, --touch plays as a phone does: the game takes the touch screen's defaults.
        if (o_.touch) engine.system<Screen>().reportTouchScreen(true);
        // Set before the level loads, so its objects see the given time from the start.
        if (now) engine.system<Clock>().set(*now);
        auto& scenes = engine.system<SceneManager>();
        // The level reader, language folder, asset registry and build list are put in place before
        // loadNow, so that the level can draw on them.
        installLevelReader(scenes);
        std::filesystem::path content = findContentDir(o_.contentDir);
        engine.system<Language>().setFolder(content / "languages");
        auto assetIssues = loadContentRegistry(content / "assets.json");
        for (auto& i : assetIssues) Log::instance().error(i.text());
        if (!assetIssues.empty()) return 1;
        if (files::exists(content / "scenes.json")) {
            try {
                scenes.loadBuildList(content / "scenes.json");
            } catch (const std::exception& e) {
                Log::instance().error(e.what());
                return 1;
            }
        }
        if (!scenes.loadNow(levelName(scenes, content))) return 1;
        if (!replay.empty()) engine.input().addSource(std::make_shared<ScriptedInput>(std::move(replay)));

        if (!o_.headless && windowHooks().run) {
            // The window has no known last frame, so -1 is passed, which no frame equals; dumps
            // without a frame wait until the window closes.
            at(engine, 0, dumps, calls, -1);
            // Here the hook, not this class, has to step the engine, and it reports frames through
            // the callback. Its own nonzero exit code wins over failed_.
            int code = windowHooks().run(engine, o_, [&](std::int64_t f) { at(engine, f, dumps, calls, -1); });
            for (auto& d : dumps)
                if (!d.frame) dump(engine, d);
            return code != 0 ? code : failed_ ? 1 : 0;
        }

        // Frame 0 is the loaded level before its first step. With --frames 0 it is also the last,
        // so dumps without a frame are printed here.
        at(engine, 0, dumps, calls, frames);
        for (std::int64_t f = 1; f <= frames && !engine.quitRequested(); ++f) {
            engine.step(o_.dt);
            at(engine, f, dumps, calls, frames);
        }
        if (engine.quitRequested()) {
            // The game quit early: what was asked of the last frame is shown now.
            for (auto& d : dumps)
                if (!d.frame) dump(engine, d);
        }
        return failed_ ? 1 : 0;
    }

private:
    std::string levelName(const SceneManager& scenes, const std::filesystem::path& content) const {
        const std::string& l = o_.level;
        // A scene name or an existing path is taken as it is, which is why the build list has to
        // be loaded first. Otherwise house is tried in the content folder as house, levels/house
        // and levels/house.json; when none exists, the name goes to loadNow unchanged.
        if (scenes.byName(l) || files::exists(l)) return l;
        for (auto p : {content / l, content / "levels" / l, content / "levels" / (l + ".json")})
            if (files::exists(p)) return p.string();
        return l;
    }

    void at(Engine& engine, std::int64_t frame, const std::vector<DumpRequest>& dumps, const std::vector<CallRequest>& calls,
            std::int64_t last) {
        // Calls come before dumps, so a dump at the same frame shows what the call did.
        for (auto& c : calls)
            if (c.frame == frame) call(engine, c);
        for (auto& d : dumps)
            if (d.frame ? *d.frame == frame : frame == last) dump(engine, d);
        // The phone's callbacks for the next frame wait in the bridge, which hands them over
        // as that frame begins.
        for (auto& m : messages_)
            if (m.frame == frame + 1) engine.system<JavaMessages>().post(m.object, m.method, m.argument);
    }

    // Logs and marks the run as failed but does not stop it, so later requests are still served;
    // go() turns the mark into code 1.
    void problem(const std::string& text) {
        Log::instance().error(text);
        failed_ = true;
    }

    // Prints one JSON object: the sections for the engine; fields, component states and children
    // for an object; type, fields and state for a component. The path is looked up afresh at this
    // frame, so it may name an object made during the run.
    void dump(Engine& engine, const DumpRequest& d) {
        Json line = Json::object();
        std::int64_t frame = engine.time().frameCount();
        if (d.engine) {
            line["dump"] = "engine";
            line["frame"] = frame;
            for (auto& [name, v] : engineState(engine)) line[name] = valueToJson(v, TypeDesc{Kind::Any});
        } else {
            std::string request = d.path + (d.component.empty() ? "" : ":" + d.component);
            GameObject* o = engine.findByPath(d.path);
            if (!o) return problem("--dump " + request + ": no object at that path at frame " + std::to_string(frame));
            line["dump"] = request;
            line["frame"] = frame;
            if (d.component.empty()) {
                Json state = objectToJson(*o, false);
                // i counts live components only and must keep step with the list objectToJson
                // wrote, or a state would land on the wrong component.
                size_t i = 0;
                for (auto& c : o->components()) {
                    if (c->destroyed()) continue;
                    if (Json s = componentState(*c); !s.is_null()) state["components"][i]["state"] = std::move(s);
                    ++i;
                }
                for (auto& [k, v] : state.items()) line[k] = v;
                // Names as paths take them, so a child can be dumped or called next.
                Json children = Json::array();
                for (GameObject* k : o->children())
                    if (!k->destroyed()) children.push_back(k->pathStep());
                line["children"] = std::move(children);
            } else {
                Component* c = findComponent(*o, d.component);
                if (!c) return problem("--dump " + request + ": '" + o->path() + "' has no " + d.component);
                line["type"] = std::string(c->typeName());
                line["fields"] = componentFieldsToJson(*c, false);
                if (Json s = componentState(*c); !s.is_null()) line["state"] = std::move(s);
            }
        }
        out_ << printJson(line, true) << '\n' << std::flush;
    }

    // The argument is first tried as JSON, then fitted to what the method takes. 1 becomes a
    // number, true a boolean, and Hall/Door, which is not JSON, stays text. With no argument a
    // default Value is passed.
    Value callArgument(Engine& engine, GameObject& target, const CallRequest& c) {
        Value arg;
        if (!c.argument) return arg;
        try {
            arg = jsonToValue(Json::parse(*c.argument));
        } catch (const std::exception&) {
            arg = *c.argument;  // bare text
        }
        // Links are given as paths, as in a level.
        const MethodInfo* m = nullptr;
        for (auto& comp : target.components()) {
            if (comp->destroyed()) continue;
            if (!c.component.empty() && !findComponent(target, c.component)) continue;
            if ((m = comp->typeInfo().findMethod(c.method))) break;
        }
        // A method that takes text gets the argument as written: AdSuccessCallBack=1 is "1".
        if (m && m->argument && m->argument->kind == Kind::String && !arg.isString()) return *c.argument;
        // A path that finds nothing becomes a link to null instead of an error. For a component
        // the text needs its colon, as in Hall/Door:Animator; without it the link is null as well.
        if (m && m->argument && arg.isString()) {
            if (m->argument->kind == Kind::Object) return ObjectLink{engine.findByPath(arg.asString())};
            if (m->argument->kind == Kind::Component) {
                std::string path, comp;
                splitComponent(arg.asString(), path, comp);
                GameObject* o = engine.findByPath(path);
                return ComponentLink{o && !comp.empty() ? findComponent(*o, comp) : nullptr};
            }
        }
        return arg;
    }

    void call(Engine& engine, const CallRequest& c) {
        std::string request = c.path + (c.component.empty() ? "" : ":" + c.component) + "." + c.method;
        GameObject* target = engine.findByPath(c.path);
        if (!target) target = makeObjectOnFirstUse(engine, c.path);
        if (!target) return problem("--call " + request + ": no object at that path at frame " + std::to_string(c.frame));
        if (!callExists(*target, c.component, c.method))
            return problem("--call " + request + ": '" + target->path() + "' has no method '" + c.method + "'" +
                           (c.component.empty() ? "" : " on " + c.component));
        const MethodInfo* m = callMethod(*target, c.component, c.method);
        Value result;
        try {
            result = invokeCall(*target, c.component, c.method, callArgument(engine, *target, c));
        } catch (const std::exception& e) {
            // An exception from the called method is logged without setting failed_, so unlike a
            // wrong path or method name it leaves the exit code alone.
            Log::instance().error("Exception in --call " + request + ": " + e.what());
            return;
        }
        // A method without a result prints nothing; otherwise one JSON object gives the target,
        // method, frame and value.
        if (!m || !m->hasResult) return;
        Json line = Json::object();
        line["call"] = c.path + (c.component.empty() ? "" : ":" + c.component);
        line["method"] = c.method;
        line["frame"] = engine.time().frameCount();
        line["value"] = valueToJson(result, TypeDesc{Kind::Any});
        out_ << printJson(line, true) << '\n' << std::flush;
    }

    const RunOptions& o_;
    std::ostream& out_;
    bool failed_ = false;
    std::vector<ReplayMessage> messages_;
};

}  // namespace

DumpRequest parseDumpRequest(const std::string& text) {
    std::string request = text;
    DumpRequest d;
    // The frame comes off first, since it is last in the text: Hall/Door:Animator@60 leaves
    // Hall/Door:Animator for splitComponent. No frame means the end of the run.
    d.frame = splitFrame(request, "--dump");
    // The word engine alone is reserved, so an object with just that path cannot be dumped by it.
    if (request == "engine") {
        d.engine = true;
        return d;
    }
    splitComponent(request, d.path, d.component);
    if (d.path.empty()) throw std::invalid_argument("--dump '" + text + "': expected PATH[:Component][@FRAME] or engine");
    return d;
}

CallRequest parseCallRequest(const std::string& text) {
    std::string request = text;
    CallRequest c;
    // Without a frame a call is made at frame 0, before the first step.
    c.frame = splitFrame(request, "--call").value_or(0);
    // Cut at the first = before looking for the dot, because the argument may hold either:
    // Door.SetSpeed=1.5@60 gives the argument 1.5 and leaves Door.SetSpeed. An empty text after =
    // still counts as an argument.
    if (auto eq = request.find('='); eq != std::string::npos) {
        c.argument = request.substr(eq + 1);
        request.erase(eq);
    }
    // The last dot divides path and method, so names in the path may contain dots. It may be
    // neither first nor last, as both sides must hold something.
    size_t dot = request.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == request.size())
        throw std::invalid_argument("--call '" + text + "': expected PATH[:Component].Method[=ARG]@FRAME");
    c.method = request.substr(dot + 1);
    splitComponent(request.substr(0, dot), c.path, c.component);
    if (c.path.empty()) throw std::invalid_argument("--call '" + text + "': the object path is missing");
    return c;
}

// Also the way in for windowed play: with headless off and a window hook set, go() hands over the
// loop.
int runHeadless(const RunOptions& options, std::ostream& out) { return Run(options, out).go(); }

void setWindowHooks(WindowHooks hooks) { windowHooks() = std::move(hooks); }
const WindowHooks& currentWindowHooks() { return windowHooks(); }

}  // namespace dusk
