// The message, question, splash and message-window rows of the
// "Interaction" family, over the dialog queue.
#include <cstdio>
#include <string>

#include "base/console.h"
#include "base/memory_manager.h"
#include "base/text_lines.h"
#include "platform/builtins_dialogs.h"
#include "base/file_locations.h"
#include "platform/dialogs.h"
#include "platform/file_chooser.h"
#include "platform/message_box.h"
#include "platform/input_state.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/host.h"
#include "script/vm/runtime_error.h"

namespace builtins_dialogs_detail {

// Any value as text, with the old '#' line breaks converted.
std::string MessageText(const RValue* v) {
    // The printed text is a new block that this function must free. The line breaks are converted
    // in that block, before the copy is made, so the script's own string keeps its '#' characters.
    char* text = RValue_PrintToNewText(v);
    if (text == nullptr) return std::string();
    Text_ConvertHashNewlines(text);
    std::string out = text;
    MemFree(text);
    return out;
}

std::string StringArg(const RValue* a, int32_t i) {
    // A std::string must not be built from a null pointer, so a null argument becomes an empty
    // string.
    const char* s = ZoGetString(a, i);
    return s != nullptr ? s : "";
}

void Deprecated(const char* name, const char* asyncName) {
    char text[256];
    // The text is cut to fit if the names are too long for the buffer; the names passed in this
    // file are far shorter.
    std::snprintf(text, sizeof text, "'%s' has been deprecated on this platform.\nPlease use '%s' instead.", name,
                  asyncName);
    Dialog_ShowMessage(Dialog_GetWindowCaption(), text);
    IO_Clear();
}

void ShowMessage(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    g_ScriptHost.debugModalBegin();  // the IDE stays served while the window waits
    // MessageText returns a temporary string that lives until the end of this statement, so its
    // pointer stays valid for as long as the window is open. Do not store the c_str() in a
    // variable first.
    Dialog_ShowErrorWindow(MessageText(&a[0]).c_str());
    g_ScriptHost.debugModalEnd();
    IO_Clear();
}
void ShowMessageAsync(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    // The script gets the dialog's number at once and does not wait for the answer, so no debugger
    // calls are needed around this one.
    RValue_SetReal(r, Dialog_ShowMessage(Dialog_GetWindowCaption(), MessageText(&a[0]).c_str()));
    IO_Clear();
}
void ShowQuestionAsync(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    RValue_SetReal(r, Dialog_AskQuestion(Dialog_GetWindowCaption(), MessageText(&a[0]).c_str()));
    IO_Clear();
}
void GetStringAsync(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    const std::string prompt = StringArg(a, 0);
    // The default goes through MessageText, so it may be of any kind: get_integer_async uses this
    // same function, and its default of 5 is shown as "5". The prompt is taken as a plain string,
    // with no '#' conversion.
    RValue_SetReal(r, Dialog_AskString(Dialog_GetWindowCaption(), prompt.c_str(), MessageText(&a[1]).c_str()));
}
void GetLoginAsync(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    const std::string user = StringArg(a, 0);
    // Not const, unlike the user name, because its characters are overwritten below once the
    // dialog call has returned. The fill reaches this local copy and no other.
    std::string password = StringArg(a, 1);
    RValue_SetReal(r, Dialog_AskLogin(user.c_str(), password.c_str()));
    std::fill(password.begin(), password.end(), '\0');
}
// Neither this nor the other two deprecated questions stores a result; they just show a notice
// that names the replacement.
void ShowQuestion(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    Deprecated("show_question", "show_question_async");
}
void GetString(RValue*, CInstance*, CInstance*, int32_t, RValue*) { Deprecated("get_string", "get_string_async"); }
void GetInteger(RValue*, CInstance*, CInstance*, int32_t, RValue*) { Deprecated("get_integer", "get_integer_async"); }
void ShowError(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    g_ScriptHost.debugEventTag(1, "Show error");
    Error_ShowRuntime(MessageText(&a[0]).c_str(), ZoGetBool(a, 1));
}
void ShowInfo(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    g_pDebugConsole->Output("show_info(str) not supported\n");
    IO_Clear();
}
void LoadInfo(RValue* r, CInstance*, CInstance*, int32_t, RValue*) {
    g_pDebugConsole->Output("load_info(str) not supported\n");
    RValue_SetReal(r, 0.0);
}
// The in-game message box; the answer is the box's (0 for any button).
void ShowMessageExt(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    // Copies of the button texts, kept in locals so that their pointers last through the whole
    // call. A null text becomes an empty one.
    const std::string b1 = StringArg(a, 1), b2 = StringArg(a, 2), b3 = StringArg(a, 3);
    g_ScriptHost.debugModalBegin();
    RValue_SetReal(r, Mac_ShowMessage(MessageText(&a[0]).c_str(), b1.c_str(), b2.c_str(), b3.c_str()));
    g_ScriptHost.debugModalEnd();
    IO_Clear();
}

// Makes one function for each message, so a table row can hold a plain function pointer with no
// extra data. The messages have to be named arrays, since a string literal cannot be a template
// argument.
template <const char* kLine>
void ConsoleOnly(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    // The message is passed as data and not as the format, so a percent sign in it would be
    // printed as it stands.
    g_pDebugConsole->Output("%s", kLine);
}
constexpr char kTextFont[] = "message_text_font(name,size,color,style) not impleneted\n";
constexpr char kButtonFont[] = "message_button_font(name,size,color,style) not impleneted\n";
constexpr char kInputFont[] = "message_input_font(name,size,color,style) not impleneted\n";
constexpr char kAlpha[] = "message_alpha(alpha) not impleneted\n";
constexpr char kMouseColor[] = "message_mouse_color(col) not impleneted\n";
constexpr char kInputColor[] = "message_input_color(col) not impleneted\n";
constexpr char kPosition[] = "message_position(x,y) not impleneted\n";
constexpr char kSize[] = "message_size(w,h)not impleneted\n";
constexpr char kCaption[] = "message_caption(show,str) not impleneted\n";

// For built-ins whose callers expect a number: unlike ConsoleOnly it also answers 0 and clears the
// input.
template <const char* kLine>
void ConsoleZeroCleared(RValue* r, CInstance*, CInstance*, int32_t, RValue*) {
    g_pDebugConsole->Output("%s", kLine);
    RValue_SetReal(r, 0.0);
    IO_Clear();
}
constexpr char kMenu[] = "show_menu(str,default) not implemented.\n";
constexpr char kMenuPos[] = "show_menu_pos(X,Y,str,default) not implemented.\n";
constexpr char kColor[] = "get_color(def) is not implemented\n";

// The same for built-ins whose callers expect text, which get an empty string.
template <const char* kLine>
void ConsoleEmptyCleared(RValue* r, CInstance*, CInstance*, int32_t, RValue*) {
    g_pDebugConsole->Output("%s", kLine);
    RValue_SetString(r, "");
    IO_Clear();
}
constexpr char kDirectory[] = "get_directory(dname) not implemented.\n";
constexpr char kDirectoryAlt[] = "get_directory_alt(capt,root) not implemented.\n";

// The file dialogs: the chosen path becomes readable (open) or writable
// (save) as an exact entry, so the file functions accept it.
template <bool kSave, bool kExt>
void FileDialog(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    const std::string filter = StringArg(a, 0), name = StringArg(a, 1);
    // The third and fourth arguments are read only in the _ext forms, whose rows declare four. The
    // short forms declare two, so reading further would go past their arguments.
    const std::string folder = kExt ? StringArg(a, 2) : std::string();
    const std::string title = kExt ? StringArg(a, 3) : std::string();
    // Null marks a folder or title that the short form cannot give, which differs from an empty
    // string passed by a script to the _ext form.
    const char* f = kExt ? folder.c_str() : nullptr;
    const char* t = kExt ? title.c_str() : nullptr;
    const std::string path = kSave ? Mac_GetSaveFileName(filter.c_str(), name.c_str(), f, t)
                                   : Mac_GetOpenFileName(filter.c_str(), name.c_str(), f, t);
    // An empty path means that no file was chosen: nothing is added to either list and the script
    // gets an empty string. Otherwise the entry is made before the script sees the path, so it can
    // open the file right away.
    if (!path.empty()) FilePathList_Add(kSave ? &g_FileWriteList : &g_FileReadList, path.c_str(), false);
    RValue_SetString(r, path.c_str());
    IO_Clear();
}

// Message-window resources: kept for the in-game box.
void MessageBackground(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    g_DialogSettings.messageBackground = ZoGetInt32(a, 0);
    // The number is both kept in the settings and passed on to the message box, so a change to one
    // place needs the other too. The button sprite works the same way.
    Mac_SetMessageBackground(g_DialogSettings.messageBackground);
}
void MessageButton(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    g_DialogSettings.messageButtonSprite = ZoGetInt32(a, 0);
    Mac_SetMessageButtonSprite(g_DialogSettings.messageButtonSprite);
}

// Splash settings: kept; nothing shows a splash window with them.
void SplashCaption(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    g_DialogSettings.splashCaption = StringArg(a, 0);
}
void SplashKeep(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}
void ShowNothingCleared(RValue*, CInstance*, CInstance*, int32_t, RValue*) { IO_Clear(); }
void ShowFullCleared(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    // The second argument is the full-screen choice in all three rows that use this function; they
    // declare at least three arguments, so it is there to read.
    g_DialogSettings.splashFullScreen = ZoGetBool(a, 1);
    IO_Clear();
}

// Most of these names share a body. Keeping a row for each means that a script which calls them
// still finds a function with the expected number of arguments.
constexpr BuiltinRegistration kSplash[] = {
    {"splash_set_caption", SplashCaption, 1, 1},  {"splash_set_fullscreen", SplashKeep, 1, 1},
    {"splash_set_border", SplashKeep, 1, 1},      {"splash_set_size", SplashKeep, 2, 1},
    {"splash_set_adapt", SplashKeep, 1, 1},       {"splash_set_top", SplashKeep, 1, 1},
    {"splash_set_color", SplashKeep, 1, 1},       {"splash_set_main", SplashKeep, 1, 1},
    {"splash_set_scale", SplashKeep, 1, 1},       {"splash_set_cursor", SplashKeep, 1, 1},
    {"splash_set_interrupt", SplashKeep, 1, 1},   {"splash_set_stop_key", SplashKeep, 1, 1},
    {"splash_set_stop_mouse", SplashKeep, 1, 1},  {"splash_show_video", ShowNothingCleared, 2, 1},
    {"splash_show_image", ShowNothingCleared, 2, 1}, {"splash_show_text", ShowNothingCleared, 2, 1},
    {"show_image", ShowFullCleared, 3, 1},        {"show_video", ShowFullCleared, 3, 1},
    {"show_text", ShowFullCleared, 4, 1},
};

constexpr BuiltinRegistration kMessages[] = {
    {"show_message", ShowMessage, 1, 0},           {"show_question", ShowQuestion, 1, 0},
    {"show_message_async", ShowMessageAsync, 1, 0}, {"show_question_async", ShowQuestionAsync, 1, 0},
    {"show_error", ShowError, 2, 0},               {"show_info", ShowInfo, 0, 0},
    {"load_info", LoadInfo, 1, 0},
};

// The third column is the argument count and has to cover the highest index its function reads:
// show_message_ext reads a[0] to a[3] and so declares 4.
constexpr BuiltinRegistration kMessageWindow[] = {
    {"show_message_ext", ShowMessageExt, 4, 0},
    {"message_background", MessageBackground, 1, 0},
    {"message_button", MessageButton, 1, 0},
    {"message_alpha", ConsoleOnly<kAlpha>, 1, 0},
    {"message_text_font", ConsoleOnly<kTextFont>, 4, 0},
    {"message_button_font", ConsoleOnly<kButtonFont>, 4, 0},
    {"message_input_font", ConsoleOnly<kInputFont>, 4, 0},
    {"message_mouse_color", ConsoleOnly<kMouseColor>, 1, 0},
    {"message_input_color", ConsoleOnly<kInputColor>, 1, 0},
    {"message_position", ConsoleOnly<kPosition>, 2, 0},
    {"message_size", ConsoleOnly<kSize>, 2, 0},
    {"message_caption", ConsoleOnly<kCaption>, 2, 0},
    {"show_menu", ConsoleZeroCleared<kMenu>, 2, 0},
    {"show_menu_pos", ConsoleZeroCleared<kMenuPos>, 4, 0},
};

// The four file names are one template with two switches, the first for saving and the second for
// the longer form. The second switch must agree with the count: false with 2, true with 4.
constexpr BuiltinRegistration kQuestions[] = {
    {"get_integer", GetInteger, 2, 0},
    {"get_integer_async", GetStringAsync, 2, 0},
    {"get_string", GetString, 2, 0},
    {"get_string_async", GetStringAsync, 2, 0},
    {"get_login_async", GetLoginAsync, 2, 0},
    {"get_color", ConsoleZeroCleared<kColor>, 1, 0},
    {"get_open_filename", FileDialog<false, false>, 2, 0},
    {"get_save_filename", FileDialog<true, false>, 2, 0},
    {"get_open_filename_ext", FileDialog<false, true>, 4, 0},
    {"get_save_filename_ext", FileDialog<true, true>, 4, 0},
    {"get_directory", ConsoleEmptyCleared<kDirectory>, 1, 0},
    {"get_directory_alt", ConsoleEmptyCleared<kDirectoryAlt>, 2, 0},
};

// Taking the array by reference lets the compiler work out N, so the count follows the rows. With
// a pointer parameter the length would be lost.
template <size_t N>
void Add(const BuiltinRegistration (&rows)[N]) {
    Function_AddTable(rows, static_cast<int32_t>(N));
}

}  // namespace builtins_dialogs_detail

DialogSettings g_DialogSettings;

void Function_Dialogs_Init() {
    namespace d = builtins_dialogs_detail;
    // Set before the tables are added, so there is a caption for the dialogs by the time a script
    // can call one of these built-ins.
    Dialog_SetWindowCaption("Made with Loomwright: Atelier");
    d::Add(d::kSplash);
    d::Add(d::kMessages);
    d::Add(d::kMessageWindow);
    d::Add(d::kQuestions);
}
