// Every family the runner adds is registered at start-up: one name of each
// family is found, no name stands in the table twice, and the built-in
// variables are there for the code link.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "runner/app/prepare_sequence.h"
#include "script/vm/builtin_families.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/builtin_variables.h"

TEST(BuiltinFamilies, EveryFamilyIsRegisteredOnceAtStartUp) {
    Function_Free();
    Runner_InstallModules();
    Runner_ResetBuiltinRegistration();
    InitLWLFunctions();
    std::map<std::string, int> counts;
    for (int32_t i = 0; i < Function_Count(); ++i) {
        BuiltinFunction* record = nullptr;
        TBuiltinFunction fn = nullptr;
        int32_t argc = 0;
        uint8_t flag = 0;
        Function_GetInfo(i, &record, &fn, &argc, &flag);
        ++counts[record->name];
    }
    for (const auto& [name, n] : counts) EXPECT_EQ(n, 1) << name;
    for (const char* name : {"physics_world_create", "network_create_socket", "path_add", "mp_grid_create",
                             "surface_create", "shader_set", "instance_create", "url_open", "os_get_info",
                             "part_system_create", "tilemap_get", "layer_get_all"})
        EXPECT_EQ(counts.count(name), 1u) << name;
    // The built-in variables are named too, before any code is linked.
    for (const char* name : {"x", "image_index", "room_width", "os_type"})
        EXPECT_GE(BuiltInVariable_Find(name), 0) << name;
    Runner_ResetBuiltinRegistration();
}
