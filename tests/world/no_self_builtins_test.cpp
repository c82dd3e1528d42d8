// Every game and action built-in called with no self (as a platform service's
// script callback or a global function may call it) answers cleanly: it does
// nothing or reports its error, and never reads through the missing instance.
// Hostile arguments come along: self and other designators, destroyed ids and
// extreme numbers.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "world/game_world_fixture.h"

namespace {

class NoSelfBuiltins : public GameWorld {
protected:
    // Built-ins that block (sleeps, modal panels) get their arguments but not
    // the extreme ones, which would ask for the longest wait (NaN among them:
    // action_sleep caps it at three seconds).
    static bool Waits(const std::string& name) {
        return name == "sleep" || name == "action_sleep";
    }
    void CallAll(double argument, bool inChild) {
        const int32_t count = Function_Count();
        for (int32_t id = 0; id < count; ++id) {
            BuiltinFunction* record = nullptr;
            TBuiltinFunction function = nullptr;
            int32_t argCount = 0;
            uint8_t flag = 0;
            Function_GetInfo(id, &record, &function, &argCount, &flag);
            if (record == nullptr || function == nullptr) continue;
            const std::string name = record->name;
            const double value = Waits(name) && !(std::fabs(argument) <= 1.0) ? 0.0 : argument;
            const int32_t n = argCount < 0 ? 2 : argCount;
            std::vector<RValue> args(static_cast<size_t>(n > 0 ? n : 1));
            for (RValue& a : args) a = RValue_MakeReal(value);
            RValue result = RValue_MakeReal(0.0);
            if (inChild) {
                // Diagnosis: NO_SELF_FORK=1 names every built-in that crashes.
                const pid_t pid = ::fork();
                if (pid == 0) {
                    function(&result, nullptr, nullptr, n, args.data());
                    ::_exit(0);
                }
                int status = 0;
                ::waitpid(pid, &status, 0);
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) m_crashed.insert(name);
                continue;
            }
            SCOPED_TRACE(name);
            function(&result, nullptr, nullptr, n, args.data());
            RValue_Release(&result);
            for (RValue& a : args) RValue_Release(&a);
            // Each reported error is a clean report; start fresh for the next.
            TakeError();
        }
    }
    std::set<std::string> m_crashed;
};

TEST_F(NoSelfBuiltins, EveryGameAndActionBuiltInAnswersWithoutASelf) {
    ASSERT_GT(Function_Count(), 200);
    // Instances to walk past, one of them destroyed: its id stays hostile.
    Spawn(kA, 10, 10);
    Spawn(kB, 20, 20);
    CInstance* gone = Spawn(kC, 30, 30);
    const double goneId = gone->i_id;
    gone->i_marked() = 1;
    const bool fork = std::getenv("NO_SELF_FORK") != nullptr;
    for (double argument : {0.0, 1.0, -1.0, -2.0, -3.0, goneId, 1e30, -1e30,
                            std::numeric_limits<double>::quiet_NaN()}) {
        CallAll(argument, fork);
        if (HasFatalFailure()) return;
    }
    EXPECT_TRUE(m_crashed.empty()) << ::testing::PrintToString(m_crashed);
}

}  // namespace
