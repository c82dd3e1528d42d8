// code.json: code entries, references, locals and the global initialisation.
#include "gamepack/source_code.h"

#include <json-c/json.h>

#include <algorithm>
#include <string>

namespace gamepack {

namespace source_code_detail {

// Reads the code document into a CodeSource, replacing the names people write with the indices the
// chunks use. Entries are read first, because shared bytecode, references and the initialisation
// list are all looked up among them by name. Variables follow, then the globals declared by name,
// which need the slots already taken in order to choose free ones. The small helpers check lists
// and items and build field paths such as "variables[2].refs[0].entry" for errors. A last check of
// the assembled CodeSource runs before the result is returned.
std::vector<json_object*> ListOf(const JsonPlace& p, const std::string& key) {
    std::vector<json_object*> items;
    json_object* v = p.Get(key);
    if (v == nullptr) return items;
    if (!json_object_is_type(v, json_type_array)) p.Fail(key, "expected a list [ ... ]");
    for (size_t i = 0; i < json_object_array_length(v); ++i) items.push_back(json_object_array_get_idx(v, i));
    return items;
}

JsonPlace ItemOf(const JsonPlace& p, const std::string& key, size_t i, json_object* item) {
    std::string field = p.Field(key) + "[" + std::to_string(i) + "]";
    // Fail puts the path of p in front by itself, so it gets only the key and index here; passing
    // the full field would repeat the path.
    if (!json_object_is_type(item, json_type_object)) p.Fail(key + "[" + std::to_string(i) + "]", "expected an object");
    return JsonPlace{p.doc, field, item};
}

// A bytecode word: a whole number, or a text such as "0x40000000".
uint32_t Word(const JsonPlace& p, size_t i, json_object* item) {
    std::string key = "words[" + std::to_string(i) + "]";
    if (json_object_is_type(item, json_type_int)) {
        int64_t v = json_object_get_int64(item);
        // A number outside the 32-bit range falls through to the shared error at the end instead
        // of being cut down.
        if (v >= 0 && v <= 0xFFFFFFFFll) return static_cast<uint32_t>(v);
    } else if (json_object_is_type(item, json_type_string)) {
        std::string text = json_object_get_string(item);
        // stoull throws on text without digits and on values too large for it. Catching that here
        // leads to the same error as a word out of range, with the field named.
        try {
            size_t used = 0;
            unsigned long long v = std::stoull(text, &used, 0);
            // The whole text must be used up, so "12abc" is refused even though stoull would read
            // 12 from it.
            if (used == text.size() && v <= 0xFFFFFFFFull) return static_cast<uint32_t>(v);
        } catch (const std::exception&) {
        }
    }
    p.Fail(key, "expected a 32-bit word (a number or a text such as \"0x40000000\")");
}

// Searches the entries read so far and returns the first match, so if two entries share a name the
// earlier one is meant. It does not return for an unknown name, because Fail throws.
uint32_t EntryIndex(const JsonPlace& p, const std::string& key, const CodeSource& code, const std::string& name) {
    for (size_t i = 0; i < code.entries.size(); ++i)
        if (code.entries[i].name == name) return static_cast<uint32_t>(i);
    p.Fail(key, "\"" + name + "\" is not the name of a code entry");
}

// Each reference pairs the index of a code entry with the number given as "at". The entries must
// already be loaded, or their names would not be found.
std::vector<CodeReference> Refs(const JsonPlace& p, const CodeSource& code) {
    static const char* const kKeys[] = {"entry", "at", nullptr};
    std::vector<CodeReference> refs;
    std::vector<json_object*> items = ListOf(p, "refs");
    for (size_t i = 0; i < items.size(); ++i) {
        JsonPlace r = ItemOf(p, "refs", i, items[i]);
        r.CheckKeys(kKeys);
        // A missing "entry" turns into empty text, which matches no entry since entries must have
        // names, so it fails like an unknown name.
        refs.push_back({EntryIndex(r, "entry", code, r.String("entry", "")), r.U32("at", 0)});
    }
    return refs;
}

std::vector<std::string> Names(const JsonPlace& p, const std::string& key) {
    std::vector<std::string> names;
    std::vector<json_object*> items = ListOf(p, key);
    for (size_t i = 0; i < items.size(); ++i) {
        if (!json_object_is_type(items[i], json_type_string))
            p.Fail(key + "[" + std::to_string(i) + "]", "expected a text");
        names.push_back(json_object_get_string(items[i]));
    }
    return names;
}

}  // namespace source_code_detail

CodeFolderSource ReadCodeSource(const JsonDocument& doc, bool newFormat) {
    using namespace source_code_detail;
    static const char* const kKeys[] = {"entries", "variable_counts", "variables", "globals", "functions",
                                        "locals", "global_init", nullptr};
    static const char* const kGlobalKeys[] = {"name", "refs", nullptr};
    static const char* const kEntryKeys[] = {"name", "words", "shares", "locals", "arguments", nullptr};
    static const char* const kCountKeys[] = {"globals", "instances", "locals", nullptr};
    static const char* const kVariableKeys[] = {"name", "kind", "slot", "refs", nullptr};
    static const char* const kFunctionKeys[] = {"name", "refs", nullptr};
    static const char* const kLocalsKeys[] = {"code", "names", nullptr};
    JsonPlace root{&doc, "", doc.Root()};
    root.CheckKeys(kKeys);
    CodeFolderSource out;
    CodeSource& code = out.code;
    code.newFormat = newFormat;

    std::vector<json_object*> entries = ListOf(root, "entries");
    for (size_t i = 0; i < entries.size(); ++i) {
        JsonPlace e = ItemOf(root, "entries", i, entries[i]);
        e.CheckKeys(kEntryKeys);
        CodeEntrySource entry;
        entry.name = e.String("name", "");
        if (entry.name.empty()) e.Fail("name", "each code entry needs a name");
        std::vector<json_object*> words = ListOf(e, "words");
        // Words are appended one after another, so the list order is the bytecode order.
        for (size_t w = 0; w < words.size(); ++w) PutU32(entry.bytecode, Word(e, w, words[w]));
        std::string shares = e.String("shares", "");
        // The current entry is not in the list yet, so it can share only with an earlier one:
        // entry 2 may name entry 0 or 1, but not itself or entry 3.
        if (!shares.empty()) entry.sharesWith = static_cast<int32_t>(EntryIndex(e, "shares", code, shares));
        entry.locals = static_cast<uint16_t>(e.U32("locals", 0));
        entry.arguments = static_cast<uint16_t>(e.U32("arguments", 0));
        code.entries.push_back(std::move(entry));
    }
    JsonPlace counts = root.Object("variable_counts");
    // Without this object the three counts keep the values they were created with.
    if (counts.obj) {
        counts.CheckKeys(kCountKeys);
        code.globalCount = counts.U32("globals", 0);
        code.instanceCount = counts.U32("instances", 0);
        code.localCount = counts.U32("locals", 0);
    }
    std::vector<json_object*> variables = ListOf(root, "variables");
    for (size_t i = 0; i < variables.size(); ++i) {
        JsonPlace v = ItemOf(root, "variables", i, variables[i]);
        v.CheckKeys(kVariableKeys);
        VariableRefSource var;
        var.name = v.String("name", "");
        if (var.name.empty()) v.Fail("name", "each variable needs a name");
        var.kind = v.I32("kind", -1);
        var.slot = v.I32("slot", 0);
        var.refs = Refs(v, code);
        code.variables.push_back(std::move(var));
    }
    // Globals declared once by name: each becomes a global variable (kind
    // -5) at the next free global slot, and the global count covers it.
    uint32_t nextGlobalSlot = code.globalCount;
    // Moves past the global slots given explicitly. With a count of 3 and a global at slot 5 the
    // next free slot is 6, and slots 3 and 4 stay unused.
    for (const VariableRefSource& v : code.variables)
        if (v.kind == -5 && v.slot >= 0) nextGlobalSlot = std::max(nextGlobalSlot, static_cast<uint32_t>(v.slot) + 1);
    std::vector<VariableRefSource> declared;
    std::vector<json_object*> globals = ListOf(root, "globals");
    for (size_t i = 0; i < globals.size(); ++i) {
        VariableRefSource var;
        var.kind = -5;
        // The short form is just a name and carries no references; the object form can list them.
        if (json_object_is_type(globals[i], json_type_string)) {
            var.name = json_object_get_string(globals[i]);
        } else {
            JsonPlace g = ItemOf(root, "globals", i, globals[i]);
            g.CheckKeys(kGlobalKeys);
            var.name = g.String("name", "");
            var.refs = Refs(g, code);
        }
        const std::string field = "globals[" + std::to_string(i) + "]";
        if (var.name.empty()) root.Fail(field, "expected a global's name, or {\"name\": ..., \"refs\": [...]}");
        // Looks through the full variable list as well as the globals declared so far. Only kind
        // -5 counts, so a variable of another kind may have the same name.
        for (const auto* list : {&code.variables, &declared})
            for (const VariableRefSource& v : *list)
                if (v.name == var.name && v.kind == -5) root.Fail(field, "\"" + var.name + "\" is declared twice");
        // Slots follow the order of the list: starting from 6, two declared globals get 6 and 7
        // and leave 8 as the next free slot.
        var.slot = static_cast<int32_t>(nextGlobalSlot++);
        declared.push_back(std::move(var));
    }
    // Declared globals come first in the variable list.
    code.variables.insert(code.variables.begin(), std::make_move_iterator(declared.begin()),
                          std::make_move_iterator(declared.end()));
    // The next free slot is one past the highest in use, so it serves as the count. This also
    // raises the count when an explicit variable lies beyond the number written in the document.
    code.globalCount = std::max(code.globalCount, nextGlobalSlot);
    std::vector<json_object*> functions = ListOf(root, "functions");
    for (size_t i = 0; i < functions.size(); ++i) {
        JsonPlace f = ItemOf(root, "functions", i, functions[i]);
        f.CheckKeys(kFunctionKeys);
        FunctionRefSource fn;
        fn.name = f.String("name", "");
        if (fn.name.empty()) f.Fail("name", "each function needs a name");
        fn.refs = Refs(f, code);
        code.functions.push_back(std::move(fn));
    }
    std::vector<json_object*> locals = ListOf(root, "locals");
    for (size_t i = 0; i < locals.size(); ++i) {
        JsonPlace l = ItemOf(root, "locals", i, locals[i]);
        l.CheckKeys(kLocalsKeys);
        code.locals.push_back({l.String("code", ""), Names(l, "names")});
    }
    // The order of the names is kept, and a name listed twice gives its index twice.
    for (const std::string& name : Names(root, "global_init"))
        out.globalInit.push_back(EntryIndex(root, "global_init", code, name));
    // Runs last because it looks at the finished structure. Its message names no file, so the
    // document's name is added here.
    if (std::string why = CheckCodeSource(code); !why.empty()) throw SourceError(doc.Name() + ": " + why);
    return out;
}

}  // namespace gamepack
