// Every built-in registered as taking any number of arguments, found in the
// full table at run time, answers a call with too few: called with none and
// with one, it reports its error or gives its plain answer, and never reads
// an argument it was not given. The call verifier cannot refuse such calls,
// so the built-in itself must count.
//
// The arguments sit in a block of exactly the count given. In a sanitizer
// build that block is on the heap, where a read past it is reported; in
// other builds it ends at a page that may not be read, so such a read ends
// the program here too.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "gamedata/general_info.h"
#include "motion/particle_system.h"
#include "room/layer_manager.h"
#include "runner/app/prepare_sequence.h"
#include "script/vm/builtin_families.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/runtime_error.h"
#include "world/game_world_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define VARIADIC_TEST_HEAP_ARGUMENTS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARIADIC_TEST_HEAP_ARGUMENTS 1
#endif
#endif

namespace variadic_builtins_test {

// A block of `count` arguments with nothing readable after it.
class ArgumentBlock {
public:
    explicit ArgumentBlock(int32_t count) : m_count(count) {
        const size_t bytes = sizeof(RValue) * static_cast<size_t>(count);
#ifdef VARIADIC_TEST_HEAP_ARGUMENTS
        m_base = std::malloc(bytes);
        m_args = static_cast<RValue*>(m_base);
#else
        m_page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
        m_base = ::mmap(nullptr, 2 * m_page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m_base == MAP_FAILED) throw std::bad_alloc();
        char* guard = static_cast<char*>(m_base) + m_page;
        ::mprotect(guard, m_page, PROT_NONE);
        m_args = reinterpret_cast<RValue*>(guard - bytes);
#endif
        for (int32_t i = 0; i < count; ++i) new (&m_args[i]) RValue{};
    }
    ~ArgumentBlock() {
        for (int32_t i = 0; i < m_count; ++i) RValue_Release(&m_args[i]);
#ifdef VARIADIC_TEST_HEAP_ARGUMENTS
        std::free(m_base);
#else
        ::munmap(m_base, 2 * m_page);
#endif
    }
    ArgumentBlock(const ArgumentBlock&) = delete;
    ArgumentBlock& operator=(const ArgumentBlock&) = delete;
    RValue* Args() { return m_args; }

private:
    int32_t m_count;
    void* m_base = nullptr;
    RValue* m_args = nullptr;
    [[maybe_unused]] size_t m_page = 0;
};

struct OneArgument {
    const char* label;
    RValue (*make)();
};

const OneArgument kOneArgument[] = {
    {"0", [] { return RValue_MakeReal(0.0); }},
    {"-1", [] { return RValue_MakeReal(-1.0); }},
    {"1e30", [] { return RValue_MakeReal(1e30); }},
    {"NaN", [] { return RValue_MakeReal(std::numeric_limits<double>::quiet_NaN()); }},
    {"text", [] {
         RValue v{};
         RValue_SetString(&v, "name");
         return v;
     }},
    {"undefined", [] { return RValue{}; }},
};

// Run for games of both formats: some families register more built-ins (the
// particle systems on layers) for the newer one.
class VariadicBuiltins : public GameWorld, public ::testing::WithParamInterface<bool> {
protected:
    // The world fixture records runtime errors; on top of it the whole table
    // is registered as the runner registers it.
    void SetUp() override {
        GameWorld::SetUp();
        m_savedNewFormat = g_GeneralInfo.newFormat;
        g_GeneralInfo.newFormat = GetParam();
        if (!CLayerManager::PoolsInitialised()) CLayerManager::InitPools();
        Function_Free();
        BuiltInVariable_Free();
        Runner_InstallModules();
        Runner_ResetBuiltinRegistration();
        InitLWLFunctions();
    }
    void TearDown() override {
        m_room->DeleteActiveInstances();
        ParticleSystem_DestroyAll();
        CLayerManager::FreeRoomLayers(m_room);
        Runner_ResetBuiltinRegistration();
        BuiltInVariable_Free();
        g_GeneralInfo.newFormat = m_savedNewFormat;
        GameWorld::TearDown();
    }
    static BuiltinFunction* RecordAt(int32_t id, int32_t* argCount = nullptr) {
        BuiltinFunction* record = nullptr;
        TBuiltinFunction function = nullptr;
        int32_t count = 0;
        uint8_t flag = 0;
        Function_GetInfo(id, &record, &function, &count, &flag);
        if (argCount != nullptr) *argCount = count;
        return function != nullptr ? record : nullptr;
    }
    // Every record of the table that takes any number of arguments.
    static std::vector<BuiltinFunction*> Variadic() {
        std::vector<BuiltinFunction*> found;
        for (int32_t i = 0; i < Function_Count(); ++i) {
            int32_t argCount = 0;
            BuiltinFunction* record = RecordAt(i, &argCount);
            if (record != nullptr && argCount < 0) found.push_back(record);
        }
        return found;
    }
    struct Answer {
        std::string error;   // "" when none was reported
        double real;         // the result as a real, NaN when it is not one
    };
    // Calls `record` from an instance of the running room, as a script would,
    // with the arguments in `block`.
    Answer Call(BuiltinFunction* record, int32_t argc, ArgumentBlock& block) {
        CInstance* self = Spawn(kA, 16, 16);
        RValue result = RValue_MakeReal(12345.0);
        Function_CallRecord(record, &result, self, self, argc, block.Args());
        const double real = result.Kind() == VALUE_REAL ? result.val : std::numeric_limits<double>::quiet_NaN();
        RValue_Release(&result);
        m_room->DeleteActiveInstances();
        return {TakeError(), real};
    }
    static BuiltinFunction* Record(const char* name) {
        int32_t id = -1;
        EXPECT_TRUE(Function_Find(name, &id)) << name;
        return id >= 0 ? RecordAt(id) : nullptr;
    }

    bool m_savedNewFormat = false;
};

TEST_P(VariadicBuiltins, EveryOneAnswersNoneAndOneArgument) {
    const std::vector<BuiltinFunction*> records = Variadic();
    // The table holds the data-structure adds, the particle layer system, the
    // statistics built-ins, script_execute and more; all of them are called.
    ASSERT_GE(records.size(), 25u);
    bool layerSystems = false;
    for (BuiltinFunction* record : records) layerSystems |= std::string(record->name) == "part_system_create_layer";
    EXPECT_EQ(layerSystems, GetParam());
    for (BuiltinFunction* record : records) {
        SCOPED_TRACE(record->name);
        {
            ArgumentBlock none(0);
            Call(record, 0, none);
        }
        for (const OneArgument& one : kOneArgument) {
            SCOPED_TRACE(one.label);
            ArgumentBlock block(1);
            block.Args()[0] = one.make();
            Call(record, 1, block);
        }
    }
}

// With no arguments at all each answers as its siblings or its description
// say: the data-structure adds report the missing structure, the statistics
// give 0, a particle system on no layer is not made.
TEST_P(VariadicBuiltins, NoArgumentsGiveTheDescribedAnswer) {
    const std::string missing = "Data structure with index does not exist.";
    const struct {
        const char* name;
        const char* error;   // a part of the reported text; "" when nothing is reported
        double real;
    } rows[] = {
        {"ds_stack_push", missing.c_str(), 12345.0},
        {"ds_list_add", missing.c_str(), 12345.0},
        {"ds_queue_enqueue", missing.c_str(), 12345.0},
        {"part_system_create_layer", "", -1.0},
        {"min", "", 0.0},
        {"max", "", 0.0},
        {"mean", "", 0.0},
        {"median", "", 0.0},
        {"choose", "", 0.0},
        {"external_call", "", 0.0},
        {"external_define", "Wrong number of arguments", -1.0},
        {"camera_create_view", "at least 4 arguments", -1.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Particle systems on layers are built-ins of the newer format only.
        if (!GetParam() && std::string(row.name) == "part_system_create_layer") continue;
        BuiltinFunction* record = Record(row.name);
        ASSERT_NE(record, nullptr);
        ArgumentBlock none(0);
        const Answer answer = Call(record, 0, none);
        if (*row.error == 0) EXPECT_EQ(answer.error, "");
        else EXPECT_NE(answer.error.find(row.error), std::string::npos) << answer.error;
        EXPECT_EQ(answer.real, row.real);
    }
}

// With only the queue named, ds_queue_enqueue adds nothing and reports nothing.
TEST_P(VariadicBuiltins, EnqueueWithOnlyTheQueueDoesNothing) {
    ArgumentBlock none(0);
    const int32_t queue = static_cast<int32_t>(Call(Record("ds_queue_create"), 0, none).real);
    ArgumentBlock one(1);
    one.Args()[0] = RValue_MakeReal(queue);
    EXPECT_EQ(Call(Record("ds_queue_enqueue"), 1, one).error, "");
    EXPECT_EQ(Call(Record("ds_queue_size"), 1, one).real, 0.0);
    Call(Record("ds_queue_destroy"), 1, one);
}

INSTANTIATE_TEST_SUITE_P(Formats, VariadicBuiltins, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "NewFormat" : "OldFormat");
});

}  // namespace variadic_builtins_test
