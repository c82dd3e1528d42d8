// JSON text to and from data-structure maps, over json-c.
//
// Encoding walks a map and the lists and maps its marked values name;
// decoding turns a JSON object into a new map whose nested objects and
// arrays become marked map and list ids. json-c does the text: its syntax,
// number format and spacing are what the built-ins read and write. JSON text
// is outside input: json-c bounds the nesting depth of what it parses, and
// the encoder stops at cycles of marked structures and at a depth limit.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

struct json_object;
class CDS_Map;
class CDS_List;

// Nesting beyond this many maps, lists and arrays is left out of the JSON
// text (it becomes null), as is a structure that contains itself.
constexpr int32_t JSON_ENCODE_MAX_DEPTH = 512;

// Conversion of script objects (kind 6), installed by the script object
// library; without it such values become null.
extern json_object* (*g_pJsonFromScriptObject)(const RValue* value);

// Values to json-c objects (null stands for JSON null / nothing).
json_object* Json_FromValue(const RValue* value);
json_object* Json_FromDsMap(const CDS_Map* map);
// The same conversion as Json_FromValue, under the name the script object
// library uses for it.
inline json_object* Json_FromDsMap(const RValue* value) { return Json_FromValue(value); }

// json-c objects to values. Json_ToValue handles scalars only: null ->
// undefined, boolean -> real 1 or 0, numbers -> real, string -> string.
void Json_ToValue(json_object* object, RValue* out);
// Adds the object's members (JSON null members are left out; nested objects
// and arrays become new marked maps and lists).
void Json_FillMap(json_object* object, CDS_Map* map);
// Appends the array's elements (the object itself, or its member of that
// name) to the list; a JSON null element becomes the real 0.
void Json_FillList(json_object* object, const char* member, CDS_List* list);
// A new map filled from the object, stored in the lowest free map id.
int32_t Json_ToNewMap(json_object* object);

// The map's JSON text as a new memory-manager text, or null when the id
// names no map.
char* Json_EncodeMap(int32_t id);
// The text's map: parsed as it is when it looks like a JSON object, wrapped
// under the member "default" otherwise (an array as it is, anything else as a
// string); a text that does not parse is tried once more wrapped as a string.
// The new map's id, or -1 when nothing parses.
int32_t Json_DecodeText(const char* text);
// A number: a map whose "default" is the number printed with two decimals.
int32_t Json_DecodeReal(double number);

// *text (a memory-manager text or null, freed) receives a new copy of the
// map's JSON text; nothing changes when the id names no map.
void Json_MapToText(int32_t id, char** text);
// mapId -1: the id of a new map made from the text (-1 when it does not
// parse). Otherwise that map is filled from the text, and the answer is -1.
int32_t Json_TextToMap(const char* text, int32_t mapId);
