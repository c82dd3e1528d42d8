/*
 * Plays a text route against a GameHost and turns recorded input into replay files. RunRoute hands
 * the text to a Driver, which takes it line by line: it follows the if/end nesting, then sends the
 * rest to one command that parses keys and conditions and runs steps. Commands reach the game
 * through one step method, which updates the held keys, advances a frame, records the keys and
 * watches the death count. The first failure clears the run's ok flag, and the loops test that
 * flag to stop. The two replay writers stand apart from the driver and need only the recorded
 * frames or the host's journal.
 */
#include "route_driver.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "game_host.h"

namespace game_test {
namespace {

// Without a '#', find gives npos and substr keeps the whole line. A blank or comment-only line
// gives an empty list, which Run skips.
std::vector<std::string> RouteWords(const std::string& line) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The whole string must be a number: "12px" fails because parsing stops at the 'p'. *out is
// written even then, so callers must test the result before using it.
bool ParseNumber(const std::string& s, double* out) {
    char* end = nullptr;
    *out = std::strtod(s.c_str(), &end);
    return !s.empty() && end != nullptr && *end == '\0';
}

// A key name as a key code; -1 when unknown.
int32_t KeyCode(GameHost& host, const std::string& name) {
    static const std::map<std::string, int32_t> named = {
        {"left", 37}, {"up", 38}, {"right", 39}, {"down", 40}, {"space", 32}, {"enter", 13},
        {"escape", 27}, {"shift", 16}, {"minus", 189}, {"plus", 187}, {"slash", 191}};
    if (auto it = named.find(name); it != named.end()) return it->second;
    // These two are looked up in the running game at each use, so a route follows whatever key the
    // game holds at that moment. NaN counts as an unknown key.
    if (name == "use" || name == "interact") {
        const double v = host.Global(name == "use" ? "key_use" : "key_interact", 0);
        return std::isnan(v) ? -1 : static_cast<int32_t>(v);
    }
    // Letters and digits use their character codes, upper case for letters: "z" gives 90 and "7"
    // gives 55.
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])))
        return std::toupper(static_cast<unsigned char>(name[0]));
    if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0]))) return name[0];
    double v = 0;
    if (name.size() > 2 && name.compare(0, 2, "vk") == 0 && ParseNumber(name.substr(2), &v))
        return static_cast<int32_t>(v);
    return -1;
}

// Plays one route. Run moves the result out at its end, so a Driver is good for a single call.
class Driver {
public:
    Driver(GameHost& host, std::string name, RouteStep step)
        : m_host(host), m_name(std::move(name)), m_step(std::move(step)) {}

    RouteRun Run(const std::string& text) {
        std::istringstream in(text);
        int line = 0;
        for (std::string raw; std::getline(in, raw) && m_run.ok;) {
            ++line;
            const std::vector<std::string> w = RouteWords(raw);
            if (w.empty()) continue;
            // Set for non-blank lines only, so an unclosed `if` is reported at the last line that
            // had words.
            m_line = line;
            if (m_skipping > 0) {
                // Inside an `if` whose condition did not hold: only the nesting is followed.
                if (w[0] == "if") ++m_skipping;
                else if (w[0] == "end" && w.size() == 1) --m_skipping;
                continue;
            }
            if (w[0] == "if") {
                bool holds = false;
                // Cond has already recorded the failure here, so leaving the loop is enough.
                if (!Cond(w, 1, w.size(), &holds)) break;
                ++m_open;
                // A skipped block is counted in m_skipping instead of m_open, because its `end` is
                // consumed by the skipping branch above. With a false outer `if` around another
                // one, m_skipping goes 1, 2, 1, 0, and m_open is back where it was.
                if (!holds) {
                    m_skipping = 1;
                    --m_open;
                }
                continue;
            }
            if (w[0] == "end" && w.size() == 1) {
                if (m_open == 0) Fail("\"end\" without \"if\"");
                else --m_open;
                continue;
            }
            Command(w);
        }
        if (m_run.ok && (m_skipping > 0 || m_open > 0)) Fail("\"if\" without \"end\"");
        // Runs after a failure too, so no key stays down in the host for the next route. No step
        // follows, so this release adds no frame.
        Hold({});
        return std::move(m_run);
    }

private:
    // Only the first failure is kept; later calls return at once, so a caller may fail again
    // without hiding the cause. The hero's place is added only while a hero exists.
    void Fail(const std::string& what) {
        if (!m_run.ok) return;
        m_run.ok = false;
        std::ostringstream out;
        out << m_name << ":" << m_line << ": " << what;
        if (CInstance* hero = Hero())
            out << " (hero at " << GameHost::Var(hero, "x") << ", " << GameHost::Var(hero, "y") << ", room "
                << m_host.Room() << ", step " << m_host.Steps() << ")";
        m_run.error = out.str();
    }

    // Looked up afresh on each call, since a step may change the room or remove the instance. Null
    // when there is no hero.
    CInstance* Hero() const {
        const auto heroes = m_host.Instances("obj_hero");
        return heroes.empty() ? nullptr : heroes.front();
    }

    // "left+up" gives {37, 38}; "none" gives the empty set. On an unknown name the route has
    // already failed and *out may be half filled.
    bool Keys(const std::string& names, std::set<int32_t>* out) {
        out->clear();
        if (names == "none") return true;
        std::string part;
        std::istringstream in(names);
        while (std::getline(in, part, '+')) {
            const int32_t code = KeyCode(m_host, part);
            if (code < 0) {
                Fail("unknown key \"" + part + "\"");
                return false;
            }
            out->insert(code);
        }
        return true;
    }

    // Sends only the differences, so a key held over many steps goes down once and is not pressed
    // anew each step. Going from {39} to {38, 39} sends just the press of 38.
    void Hold(const std::set<int32_t>& keys) {
        for (int32_t k : m_held)
            if (!keys.count(k)) m_host.KeyUp(k);
        for (int32_t k : keys)
            if (!m_held.count(k)) m_host.KeyDown(k);
        m_held = keys;
    }

    void Step(const std::set<int32_t>& keys) {
        Hold(keys);
        // Must be read before the frame runs, so that only a rise within this step counts as a
        // death.
        const double deaths = Deaths();
        if (m_step) m_step();
        else m_host.Step();
        // Recorded before the death check, so the step in which the hero dies is part of the
        // frames.
        m_run.frames.emplace_back(keys.begin(), keys.end());
        // A death the route did not ask for ends it at once: the respawn puts
        // the hero somewhere else, and what follows would only pass by luck.
        if (Deaths() > deaths) {
            if (m_deathsAllowed > 0) --m_deathsAllowed;
            else Fail("the hero died");
        }
    }

    // The game's death count (rises with every hero-kill); 0 before it exists.
    double Deaths() const {
        if (!m_host.GlobalExists("death_count")) return 0;
        const double n = m_host.Global("death_count");
        // NaN would make the comparison in Step false and hide a death.
        return std::isnan(n) ? 0 : n;
    }

    // False means the text names nothing known, and the route fails. A known kind with no instance
    // is different: it gives true with NaN, for which every comparison except != is false, so an
    // `until` can wait for an instance to appear.
    bool Value(const std::string& lhs, double* out) {
        // "VALUE%N": the value modulo N, for angles that only ever grow.
        if (const size_t pct = lhs.rfind('%'); pct != std::string::npos) {
            // Splitting at the last '%' makes chains work from left to right. The second fmod
            // brings negative values into 0..N: -10%360 goes to -10, then 350.
            double n = 0;
            if (!ParseNumber(lhs.substr(pct + 1), &n) || n <= 0 || !Value(lhs.substr(0, pct), out)) return false;
            *out = std::fmod(std::fmod(*out, n) + n, n);
            return true;
        }
        const size_t dot = lhs.find('.');
        if (lhs == "room") {
            *out = m_host.Room();
            return true;
        }
        if (dot == std::string::npos) return false;
        const std::string head = lhs.substr(0, dot), tail = lhs.substr(dot + 1);
        if (head == "count") {
            // "count.OBJ@X1:Y1:X2:Y2": only those whose position lies in the box.
            const size_t at = tail.find('@');
            const std::string kind = tail.substr(0, at);
            if (GameHost::ObjectIndex(kind) < 0) return false;
            const auto all = m_host.Instances(kind);
            if (at == std::string::npos) {
                *out = static_cast<double>(all.size());
                return true;
            }
            // All four edges belong to the box. Fewer than four numbers makes the whole value
            // unknown.
            double box[4];
            std::istringstream in(tail.substr(at + 1));
            std::string part;
            for (double& b : box)
                if (!std::getline(in, part, ':') || !ParseNumber(part, &b)) return false;
            *out = 0;
            for (CInstance* each : all) {
                const double x = GameHost::Var(each, "x"), y = GameHost::Var(each, "y");
                if (x >= box[0] && x <= box[2] && y >= box[1] && y <= box[3]) *out += 1;
            }
            return true;
        }
        if (head == "global") {
            // -1 stands for a name without an index; "global.key_use[0]" reads element 0 of
            // key_use.
            int32_t index = -1;
            std::string name = tail;
            if (const size_t b = tail.find('['); b != std::string::npos && tail.back() == ']') {
                name = tail.substr(0, b);
                index = std::atoi(tail.substr(b + 1).c_str());
            }
            *out = m_host.Global(name, index);
            return true;
        }
        CInstance* inst = nullptr;
        if (head == "hero") {
            inst = Hero();
        } else if (GameHost::ObjectIndex(head) >= 0) {
            const auto all = m_host.Instances(head);
            inst = all.empty() ? nullptr : all.front();
        } else if (head.size() > 6 && head.compare(head.size() - 6, 6, "[last]") == 0 &&
                   GameHost::ObjectIndex(head.substr(0, head.size() - 6)) >= 0) {
            // The kind's newest instance: one made during play, like a called mate.
            for (CInstance* each : m_host.Instances(head.substr(0, head.size() - 6)))
                if (inst == nullptr || GameHost::Var(each, "id") > GameHost::Var(inst, "id")) inst = each;
        } else {
            return false;
        }
        *out = inst == nullptr ? NAN : GameHost::Var(inst, tail);
        return true;
    }

    // Parses "LHS OP N [and LHS OP N ...]" from w[from, to); false on a
    // malformed condition (the route fails).
    bool Cond(const std::vector<std::string>& w, size_t from, size_t to, bool* holds) {
        *holds = true;
        if (from >= to) {
            Fail("malformed condition");
            return false;
        }
        // Each clause takes three words plus the joining "and", hence the stride of 4. In "if room
        // == 3 and hero.x > 5" the clauses start at words 1 and 5.
        for (size_t i = from; i < to; i += 4) {
            if (i + 3 > to || (i + 3 < to && w[i + 3] != "and")) {
                Fail("malformed condition");
                return false;
            }
            // Clauses after a false one are still evaluated, so a misspelt name there fails the
            // route at once instead of on some later step.
            double lhs = 0, rhs = 0;
            if (!Value(w[i], &lhs)) {
                Fail("unknown value \"" + w[i] + "\"");
                return false;
            }
            if (!ParseNumber(w[i + 2], &rhs)) {
                Fail("not a number: \"" + w[i + 2] + "\"");
                return false;
            }
            const std::string& op = w[i + 1];
            bool r;
            if (op == "<") r = lhs < rhs;
            else if (op == "<=") r = lhs <= rhs;
            else if (op == ">") r = lhs > rhs;
            else if (op == ">=") r = lhs >= rhs;
            else if (op == "==") r = lhs == rhs;
            else if (op == "!=") r = lhs != rhs;
            else {
                Fail("unknown comparison \"" + op + "\"");
                return false;
            }
            *holds = *holds && r;
        }
        return true;
    }

    // "until COND [max N]" from w[from]: steps with `keys` until it holds;
    // with `tap` the keys are pressed one step and released the next.
    void Until(const std::vector<std::string>& w, size_t from, const std::set<int32_t>& keys, bool tap = false) {
        // Becomes the end of the condition once a trailing "max N" is cut off.
        size_t end = w.size();
        double max = 1200;
        if (end >= from + 2 && w[end - 2] == "max") {
            if (!ParseNumber(w[end - 1], &max)) return Fail("not a number: \"" + w[end - 1] + "\"");
            end -= 2;
        }
        // The condition is tested before each step and before the limit: one that already holds
        // costs no step, and one met by the last allowed step still passes. With max 3, steps run
        // at n = 0, 1 and 2, and n = 3 fails.
        for (int n = 0; m_run.ok; ++n) {
            bool holds = false;
            if (!Cond(w, from, end, &holds)) return;
            if (holds) return;
            if (n >= max) {
                std::string c;
                for (size_t i = from; i < end; ++i) c += (i > from ? " " : "") + w[i];
                return Fail("\"" + c + "\" not reached in " + std::to_string(n) + " steps");
            }
            Step(tap && n % 2 == 1 ? std::set<int32_t>{} : keys);
        }
    }

    // Forms are told apart by first word and word count, so "hold left" without a number ends as
    // an unknown command. The key set stays empty for `wait`, which therefore releases everything.
    void Command(const std::vector<std::string>& w) {
        const std::string& c = w[0];
        std::set<int32_t> keys;
        double n = 0;
        if (c == "hold" && w.size() >= 3) {
            if (!Keys(w[1], &keys)) return;
            if (w[2] == "until") return Until(w, 3, keys);
            if (w.size() != 3 || !ParseNumber(w[2], &n)) return Fail("hold KEYS N | hold KEYS until COND");
            // A fractional N rounds up: 2.5 runs three steps. The ok test stops the loop at a
            // death.
            for (int i = 0; i < n && m_run.ok; ++i) Step(keys);
        } else if (c == "wait" && w.size() >= 2) {
            if (w[1] == "until") return Until(w, 2, keys);
            if (w.size() != 2 || !ParseNumber(w[1], &n)) return Fail("wait N | wait until COND");
            for (int i = 0; i < n && m_run.ok; ++i) Step(keys);
        } else if (c == "press" && w.size() >= 4 && w[2] == "until") {
            if (!Keys(w[1], &keys)) return;
            Until(w, 3, keys, true);
            // If the condition was met right after a released step, nothing is held and no extra
            // step is run.
            if (m_run.ok && !m_held.empty()) Step({});
        } else if (c == "press" && w.size() == 2) {
            if (!Keys(w[1], &keys)) return;
            Step(keys);
            if (m_run.ok) Step({});
        } else if (c == "walk" && (w.size() == 2 || (w.size() == 4 && w[2] == "with"))) {
            if (!ParseNumber(w[1], &n)) return Fail("not a number: \"" + w[1] + "\"");
            if (w.size() == 4 && !Keys(w[3], &keys)) return;
            Walk(n, keys);
        } else if (c == "allow" && w.size() == 2 && w[1] == "death") {
            // Adds up: each one covers a single later step in which the count rises.
            ++m_deathsAllowed;
        } else if (c == "expect") {
            bool holds = false;
            if (!Cond(w, 1, w.size(), &holds)) return;
            if (!holds) {
                std::string text;
                for (size_t i = 1; i < w.size(); ++i) text += (i > 1 ? " " : "") + w[i];
                // Cond has already accepted this value, so reading it again works. Only the first
                // clause's value is shown, even if a later one failed.
                double now = NAN;
                Value(w[1], &now);
                std::ostringstream out;
                out << "expected " << text << " (" << w[1] << " is " << now << ")";
                Fail(out.str());
            }
        } else {
            Fail("unknown command \"" + c + "\"");
        }
    }

    void Walk(double target, std::set<int32_t> extra) {
        CInstance* hero = Hero();
        if (hero == nullptr) return Fail("no hero to walk");
        const double start = GameHost::Var(hero, "x");
        // Fixed at the start, so the hero never turns back after passing the target.
        const int dir = target > start ? 1 : -1;
        for (int n = 0; m_run.ok; ++n) {
            hero = Hero();
            if (hero == nullptr) return Fail("the hero is gone");
            const double x = GameHost::Var(hero, "x");
            // Walking from 48 to 200 ends at 197 or beyond; from 200 to 100 it ends at 103 or
            // below. The arrow key stays held on return, until the next command's first step or
            // the end of the route changes it.
            if (std::fabs(x - target) <= 3 || (x - target) * dir > 0) return;
            if (n >= 1200) return Fail("walk to x " + std::to_string(static_cast<int>(target)) + " not done in 1200 steps");
            std::set<int32_t> keys = extra;
            keys.insert(dir > 0 ? 39 : 37);
            Step(keys);
        }
    }

    GameHost& m_host;
    std::string m_name;
    RouteStep m_step;
    RouteRun m_run;
    // What Hold last sent to the host; pressing keys on the host by other means would put the two
    // out of step.
    std::set<int32_t> m_held;
    int m_line = 0;
    int m_skipping = 0;  // nesting depth inside an `if` being skipped
    int m_open = 0;      // `if`s entered and not yet ended
    int m_deathsAllowed = 0;  // deaths asked for by `allow death`, not yet met
};

}  // namespace

RouteRun RunRoute(GameHost& host, const std::string& text, const std::string& name, const RouteStep& step) {
    // The host's counter may hold reads from before this route, so only a change during it counts.
    // A route that failed by itself keeps its own error.
    const int64_t pixelReads = host.PixelReadsWithoutDrawing();
    RouteRun run = Driver(host, name, step).Run(text);
    // A host that fills no pixels plays as one that does only while the game
    // reads none back.
    if (run.ok && host.PixelReadsWithoutDrawing() != pixelReads) {
        run.ok = false;
        run.error = name + ": the game read pixels back while the host drew none";
    }
    return run;
}

std::filesystem::path RoutesFolder() { return std::filesystem::path(ZIVUZO_TEST_SOURCE_DIR) / "routes"; }

// An unreadable file gives a failed run with no frames. Errors carry the file name without its
// folder.
RouteRun RunRouteFile(GameHost& host, const std::filesystem::path& file, const RouteStep& step) {
    const std::filesystem::path path = file.is_relative() ? RoutesFolder() / file : file;
    std::ifstream in(path);
    if (!in) {
        RouteRun run;
        run.ok = false;
        run.error = "cannot read " + path.string();
        return run;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return RunRoute(host, text.str(), path.filename().string(), step);
}

bool WriteInputReplay(const RouteRun& run, const std::filesystem::path& file, uint32_t seed) {
    std::ofstream out(file, std::ios::trunc);
    if (!out) return false;
    out << "zivuzo-replay 1\nseed " << seed << "\n";
    // Null until the first line is out, so step 0 gets a line even with no keys held. Frames {},
    // {39}, {39}, {38, 39}, {}, {} write 0, "1 39", "3 38 39", 4 and the closing 6.
    const std::vector<int32_t>* last = nullptr;
    for (size_t f = 0; f < run.frames.size(); ++f) {
        if (last != nullptr && *last == run.frames[f]) continue;
        out << f;
        for (int32_t k : run.frames[f]) out << ' ' << k;
        out << '\n';
        last = &run.frames[f];
    }
    // Everything released after the last step.
    out << run.frames.size() << '\n';
    return static_cast<bool>(out);
}

// Expects the journal in step order, since only neighbouring events with the same step are
// gathered into one group.
bool WriteJournalReplay(const std::vector<InputEvent>& journal, int64_t steps, const std::filesystem::path& file,
                        uint32_t seed) {
    std::ofstream out(file, std::ios::trunc);
    if (!out) return false;
    out << "zivuzo-replay 1\nseed " << seed << "\n";
    std::set<int32_t> held, written;
    bool any = false;
    for (size_t i = 0; i < journal.size();) {
        // The events before one step: the keys held after them, then the rest in order.
        const int64_t step = journal[i].step;
        std::ostringstream rest;
        // This loop moves i past the group; the outer one has no increment of its own.
        for (; i < journal.size() && journal[i].step == step; ++i) {
            const InputEvent& e = journal[i];
            switch (e.kind) {
                case InputEvent::kKeyDown: held.insert(e.a); break;
                case InputEvent::kKeyUp: held.erase(e.a); break;
                case InputEvent::kMouseMove: rest << step << " mouse " << e.a << " " << e.b << "\n"; break;
                case InputEvent::kButtonDown:
                case InputEvent::kButtonUp:
                    if (e.a == 1 || e.a == 2)
                        rest << step << (e.kind == InputEvent::kButtonDown ? " press " : " release ") << e.a << "\n";
                    break;
                case InputEvent::kSeed:
                    // The cast prints a negative stored seed as its unsigned 32-bit value.
                    rest << step << " seed " << static_cast<uint32_t>(e.a) << " " << e.b << "\n";
                    break;
            }
        }
        // The first group writes its key line even when nothing is held; later ones only on a
        // change. A key pressed and released before the same step leaves the set as it was and
        // writes nothing.
        if (!any || held != written) {
            out << step;
            for (int32_t k : held) out << ' ' << k;
            out << '\n';
            written = held;
            any = true;
        }
        out << rest.str();
    }
    // The closing release must come after the last event's step: with steps = 40 and a last event
    // at 40 it is written at 41. An empty journal gives at least 1.
    out << std::max<int64_t>(steps, journal.empty() ? 1 : journal.back().step + 1) << '\n';
    return static_cast<bool>(out);
}

}  // namespace game_test
