// json_encode and json_decode called by name: the value mapping both ways,
// the wrapping of texts that are not JSON objects, round trips of nested
// maps and lists, and malformed or hostile input.
#include <json-c/json.h>

#include <string>

#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_nested.h"
#include "data/ds_test_calls.h"
#include "data/json_codec.h"

namespace {

using JsonBuiltins = DsCallTest;

// Parses encoder output back with json-c (the test owns the object).
struct Parsed {
    explicit Parsed(const std::string& text) : object(json_tokener_parse(text.c_str())) {}
    ~Parsed() { json_object_put(object); }
    // json-c represents a JSON null by a null pointer, so the result is null both for a missing
    // member and for one that holds null. The pointer belongs to the parsed object and must not
    // outlive it.
    json_object* Member(const char* name) const {
        json_object* m = nullptr;
        return json_object_object_get_ex(object, name, &m) ? m : nullptr;
    }
    json_object* object;
};

// Gives null when the map number or the key is unknown. The result points into the map itself, so
// it is good only while the map and that entry exist.
const RValue* Entry(double map, const char* key) {
    CDS_Map* m = g_DsTables.maps.Get(static_cast<int32_t>(map));
    if (m == nullptr) return nullptr;
    Val k(key);
    CDS_MapEntry* e = m->Find(&k.raw());
    return e ? &e->m_value : nullptr;
}

// A nested list is stored as its list number in val under a special kind. A plain real with the
// same number is not a list, hence the check of the kind first.
CDS_List* MarkedList(const RValue* v) {
    if (v == nullptr || v->kind != DS_MARK_LIST) return nullptr;
    return g_DsTables.lists.Get(static_cast<int32_t>(v->val));
}

TEST_F(JsonBuiltins, EncodesValuesMarksAndKeys) {
    double m = Num("ds_map_create");
    double l = Num("ds_list_create");
    double inner = Num("ds_map_create");
    Call("ds_map_add", {Val(m), Val("a"), Val(1.0)});
    Call("ds_map_add", {Val(m), Val("b"), Val("x")});
    Call("ds_list_add", {Val(l), Val(1.0), Val(2.0)});
    // ds_map_add would store the list number as a plain real; this call marks it as a list, so the
    // encoder writes the contents.
    Call("ds_map_add_list", {Val(m), Val("list"), Val(l)});
    Call("ds_map_add_map", {Val(m), Val("inner"), Val(inner)});
    // A numeric key becomes a member name by dropping its fraction, so 2.7 is looked up as "2"
    // below.
    Call("ds_map_add", {Val(m), Val(2.7), Val(RValue_MakeBool(true))});
    Call("ds_map_add", {Val(m), Val("big"), Val(RValue_MakeInt64(int64_t{1} << 40))});
    Call("ds_map_add", {Val(m), Val("none"), Val()});
    Call("ds_map_add_map", {Val(inner), Val("back"), Val(m)});  // a cycle: left out as null

    Val text = Call("json_encode", {Val(m)});
    Parsed p(text.text());
    ASSERT_NE(p.object, nullptr) << text.text();
    // The real 1.0 must stay a double in the text and not turn into an integer.
    EXPECT_TRUE(json_object_is_type(p.Member("a"), json_type_double));
    EXPECT_EQ(json_object_get_double(p.Member("a")), 1.0);
    EXPECT_STREQ(json_object_get_string(p.Member("b")), "x");
    json_object* list = p.Member("list");
    ASSERT_TRUE(json_object_is_type(list, json_type_array));
    EXPECT_EQ(json_object_array_length(list), 2u);
    EXPECT_EQ(json_object_get_double(json_object_array_get_idx(list, 1)), 2.0);
    EXPECT_TRUE(json_object_get_boolean(p.Member("2")));
    EXPECT_EQ(json_object_get_int64(p.Member("big")), int64_t{1} << 40);
    EXPECT_EQ(p.Member("none"), nullptr);
    json_object* back = nullptr;
    // Member cannot tell null from missing, so this asks json-c directly: "back" has to be present
    // and hold null.
    ASSERT_TRUE(json_object_object_get_ex(p.Member("inner"), "back", &back));
    EXPECT_EQ(back, nullptr);
    EXPECT_EQ(text.text().find("{ \""), 0u);  // json-c's spaced form

    // One number below the range, one that was never handed out, and the inner map, destroyed
    // first so that its number is stale. All three give an empty string and raise no error.
    for (double bad : {-1.0, 99.0, inner}) {
        if (bad == inner) Call("ds_map_destroy", {Val(inner)});
        Val none = Call("json_encode", {Val(bad)});
        EXPECT_EQ(none.kind(), VALUE_STRING);
        EXPECT_EQ(none.text(), "");
    }
    EXPECT_TRUE(TakeError().empty());
}

TEST_F(JsonBuiltins, DecodesNestedObjectsAndArrays) {
    // 12345678901 is above 4294967295, so it fits in neither a signed nor an unsigned 32-bit
    // integer.
    double m = Num("json_decode", {Val(R"({"a": [1, {"b": null, "c": true}], "s": "t", "n": 12345678901})")});
    CDS_List* a = MarkedList(Entry(m, "a"));
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->Size(), 2);
    EXPECT_EQ(a->Get(0)->val, 1.0);
    ASSERT_EQ(a->Get(1)->kind, DS_MARK_MAP);
    double inner = a->Get(1)->val;
    // Of b and c only c is stored: a null member is left out of the map and not kept as undefined.
    EXPECT_EQ(g_DsTables.maps.Get(static_cast<int32_t>(inner))->Size(), 1);
    EXPECT_EQ(Entry(inner, "b"), nullptr);
    // A JSON true arrives as 1.0.
    EXPECT_EQ(Entry(inner, "c")->val, 1.0);
    EXPECT_STREQ(RValue_GetString(Entry(m, "s")), "t");
    EXPECT_EQ(Entry(m, "n")->val, 12345678901.0);  // not clamped to 32 bits

    // Destroying the decoded map takes every nested structure with it.
    Call("ds_map_destroy", {Val(m)});
    // m_count counts table places and not live structures, so each place is checked for null.
    for (int32_t i = 0; i < g_DsTables.maps.m_count; ++i) EXPECT_EQ(g_DsTables.maps.m_entries[i], nullptr);
    for (int32_t i = 0; i < g_DsTables.lists.m_count; ++i) EXPECT_EQ(g_DsTables.lists.m_entries[i], nullptr);
}

TEST_F(JsonBuiltins, WrapsTextsThatAreNotObjects) {
    struct Case {
        // A number is accepted as input too: it is first turned into text with two decimals, so
        // 3.0 gives "3.00".
        Val input;
        const char* text;  // expected "default" string, or null for a list
        double first, second;
    };
    const Case cases[] = {
        {Val(" [1, 2] "), nullptr, 1, 2},
        {Val("hello"), "hello", 0, 0},
        {Val(3.0), "3.00", 0, 0},
        {Val(""), "", 0, 0},
        {Val("  "), "  ", 0, 0},
        {Val("{a}"), "{a}", 0, 0},  // malformed object: the string wrapper takes it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "list");
        double m = Num("json_decode", {c.input});
        ASSERT_GE(m, 0.0);
        // The wrapper map holds "default" and nothing else.
        EXPECT_EQ(g_DsTables.maps.Get(static_cast<int32_t>(m))->Size(), 1);
        const RValue* d = Entry(m, "default");
        ASSERT_NE(d, nullptr);
        if (c.text) {
            EXPECT_STREQ(RValue_GetString(d), c.text);
        } else {
            CDS_List* list = MarkedList(d);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->Get(0)->val, c.first);
            EXPECT_EQ(list->Get(1)->val, c.second);
        }
    }
}

TEST_F(JsonBuiltins, MalformedAndHostileTextsGiveMinusOne) {
    // The brackets balance, so depth is the only thing wrong with this text. The object version
    // below nests 10000 maps in the same way.
    std::string deep(100000, '[');
    deep += std::string(100000, ']');
    std::string deepObject;
    for (int i = 0; i < 10000; ++i) deepObject += "{\"a\":";
    deepObject += "1" + std::string(10000, '}');
    // In order: a member without a value, a string that never ends, the two deep texts, and a list
    // with one bracket too many; the last three literals join into "[1,2]]".
    const std::string cases[] = {R"({"a":})", R"({"a": "x})", deep, deepObject, "[1,2"  "]" "]"};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 20));
        EXPECT_EQ(Num("json_decode", {Val(text.c_str())}), -1.0);
    }
    // A decode that fails halfway must release the maps and lists it has already made, so both
    // tables end up empty.
    for (int32_t i = 0; i < g_DsTables.maps.m_count; ++i) EXPECT_EQ(g_DsTables.maps.m_entries[i], nullptr);
    for (int32_t i = 0; i < g_DsTables.lists.m_count; ++i) EXPECT_EQ(g_DsTables.lists.m_entries[i], nullptr);
}

TEST_F(JsonBuiltins, RoundTripsNestedMapsAndLists) {
    // Every number has a decimal point because the encoder writes doubles and json_object_equal
    // treats 1 and 1.0 as different types. The empty list and the empty map must survive as well.
    const char* text =
        R"({"name": "hero", "level": 3.5, "items": [{"id": 1.0, "tags": ["a", "b"]}, [], {}],)"
        R"( "stats": {"hp": 10.0, "pos": [1.0, 2.0, [3.0]]}})";
    double first = Num("json_decode", {Val(text)});
    Val encoded = Call("json_encode", {Val(first)});
    double second = Num("json_decode", {encoded});
    Val again = Call("json_encode", {Val(second)});
    // The two encoded texts can be compared letter by letter since both come out of a map; the
    // original can have another member order and is compared by value.
    EXPECT_EQ(encoded.text(), again.text());
    Parsed original(text), round(encoded.text());
    // The same members with the same values (member order follows the map).
    EXPECT_TRUE(json_object_equal(original.object, round.object)) << encoded.text();
}

TEST_F(JsonBuiltins, TypedEntryPoints) {
    // A second argument of -1 asks for a new map, whose number is returned.
    int32_t m = Json_TextToMap(R"({"k": "v"})", -1);
    ASSERT_GE(m, 0);
    // With an existing map the members are added to it and the result is -1, so here -1 does not
    // mean failure; the size of 2 shows that "more" joined "k".
    EXPECT_EQ(Json_TextToMap(R"({"more": 1})", m), -1);
    EXPECT_EQ(g_DsTables.maps.Get(m)->Size(), 2);
    char* out = nullptr;
    // No map has the number 77, so out must be left null and there is nothing to free.
    Json_MapToText(77, &out);
    EXPECT_EQ(out, nullptr);
    Json_MapToText(m, &out);
    ASSERT_NE(out, nullptr);
    Parsed p(out);
    EXPECT_STREQ(json_object_get_string(p.Member("k")), "v");
    // Parsed built its own objects from the text, so the buffer can go before p does.
    MemFree(out);
    Val v;
    Json_ToValue(nullptr, &v.raw());
    EXPECT_EQ(v.kind(), VALUE_UNDEFINED);
}

}  // namespace
