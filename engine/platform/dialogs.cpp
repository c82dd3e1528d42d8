// The dialog queue, its records, the answers and the maps of event 63.
#include "platform/dialogs.h"

#include <cstdlib>
#include <cstring>

#include "base/console.h"
#include "base/memory_manager.h"
#include "base/mutex.h"
#include "data/event_maps.h"

namespace dialogs_detail {

// Runs a dialog from request to event. Queue links a record and shows it if nothing was waiting;
// the presenter or the auto-responder then calls back into one of the answer functions, which
// reach Dialog_Answer through AnswerShown. That marks the record complete in the request list, and
// its process function later builds the map, unlinks the record and shows the next one. g_shownId
// ties an answer to its record, so it must be set before a presenter runs. The blocking question
// bypasses the queue and borrows the same answer functions through g_modalQuestion.
DIALOG_REQ_CONTEXT* g_queueHead = nullptr;  // newest first; the oldest is shown
int32_t g_shownId = -1;
bool g_autoOn = false;
DialogAutoAnswer g_auto;
std::string g_caption = "Made with Loomwright: Atelier";
// The blocking question of Dialog_AskQuestionModal: 0 none asked, 1 waiting,
// 2 yes, 3 no. While it waits it takes the question panel's answer.
int32_t g_modalQuestion = 0;

// Null stays null, so "not given" remains distinct from an empty text, which gets a block of one
// byte holding the terminator.
char* CopyText(const char* text) {
    if (text == nullptr) return nullptr;
    const size_t n = std::strlen(text);
    char* copy = static_cast<char*>(MemAlloc(n + 1));
    std::memcpy(copy, text, n + 1);
    return copy;
}

// Wiping has to come before MemFree and covers the bytes up to the terminator. The pointer is
// passed by reference so that it ends up null and a second call does nothing.
void FreeText(char*& text, bool wipe) {
    if (text == nullptr) return;
    if (wipe) std::memset(text, 0, std::strlen(text));
    MemFree(text);
    text = nullptr;
}

// Walks the links rather than the records, so removing the head needs no special case. A record
// that is not queued is left alone; the destructor relies on this, because Delivered has usually
// unlinked the record already.
void Unqueue(DIALOG_REQ_CONTEXT* record) {
    for (DIALOG_REQ_CONTEXT** at = &g_queueHead; *at != nullptr; at = &(*at)->m_pNextDialog) {
        if (*at == record) {
            *at = record->m_pNextDialog;
            record->m_pNextDialog = nullptr;
            return;
        }
    }
}

// New records go in at the head, so the oldest is the last link; an empty queue gives null.
DIALOG_REQ_CONTEXT* Oldest() {
    DIALOG_REQ_CONTEXT* r = g_queueHead;
    while (r != nullptr && r->m_pNextDialog != nullptr) r = r->m_pNextDialog;
    return r;
}

DIALOG_REQ_CONTEXT* FindQueued(int32_t id) {
    for (DIALOG_REQ_CONTEXT* r = g_queueHead; r != nullptr; r = r->m_pNextDialog)
        if (r->m_id == id) return r;
    return nullptr;
}

// The answer as written by Dialog_Answer: the data block, its length without
// the terminator.
std::string AnswerText(const HTTP_REQ_CONTEXT* record) {
    // m_received counts the terminator that Dialog_Answer adds: "hello" is stored with 6 and
    // yields 5 characters, while an empty answer is stored with 1 and yields an empty string.
    if (record->m_pData == nullptr || record->m_received <= 0) return std::string();
    return std::string(reinterpret_cast<const char*>(record->m_pData), static_cast<size_t>(record->m_received - 1));
}

// The request is delivered: leave the queue and show the next dialog.
void Delivered(HTTP_REQ_CONTEXT* record) {
    // Unlinking must come first: Dialog_ShowNext would otherwise find this completed record as the
    // oldest and return without showing anything.
    Unqueue(static_cast<DIALOG_REQ_CONTEXT*>(record));
    Dialog_ShowNext();
}

// Each map entry is a key, a number and a string, and the leading count must match the entries.
// "value" is the leading number of the text: "12abc" gives 12, "abc" gives 0, and a question's "1"
// or "0" gives 1 or 0.
int32_t ProcessTextOrQuestion(HTTP_REQ_CONTEXT* record, void*, int32_t* asyncLoad) {
    const std::string text = AnswerText(record);
    const std::string result = text.c_str();  // up to the first zero byte
    *asyncLoad = CreateDsMap(4, "id", static_cast<double>(record->m_id), static_cast<const char*>(nullptr), "result", 0.0,
                             result.c_str(), "value", std::atof(result.c_str()), static_cast<const char*>(nullptr),
                             "status", static_cast<double>(record->m_httpStatus), static_cast<const char*>(nullptr));
    Delivered(record);
    return kDialogAsyncEvent;
}

// Splits the answer at its first zero byte, the layout Dialog_LoginEntered writes: "ann", zero,
// "xy" gives user "ann" and password "xy". A cancel holds a single zero byte, so both come out
// empty.
int32_t ProcessLogin(HTTP_REQ_CONTEXT* record, void*, int32_t* asyncLoad) {
    std::string text = AnswerText(record);
    const size_t zero = text.find('\0');
    const std::string user = text.substr(0, zero);
    // Without a separator the whole text is the user name; adding 1 to npos would wrap to 0 and
    // copy the name into the password.
    std::string password = zero == std::string::npos ? std::string() : text.substr(zero + 1);
    *asyncLoad = CreateDsMap(4, "id", static_cast<double>(record->m_id), static_cast<const char*>(nullptr), "username",
                             0.0, user.c_str(), "password", 0.0, password.c_str(), "status",
                             static_cast<double>(record->m_httpStatus), static_cast<const char*>(nullptr));
    // The password leaves no copy behind in the record or on the heap.
    std::fill(password.begin(), password.end(), '\0');
    std::fill(text.begin(), text.end(), '\0');
    // The capacity is the full size of the block, so the bytes after the separator are cleared as
    // well. This must follow the map, which is built from the text.
    if (record->m_pData != nullptr) std::memset(record->m_pData, 0, static_cast<size_t>(record->m_dataCapacity));
    Delivered(record);
    return kDialogAsyncEvent;
}

// The map has no text entry, so the "OK" stored by Dialog_MessageClosed is not passed on; only the
// status tells OK (1) from a closed window (0).
int32_t ProcessMessage(HTTP_REQ_CONTEXT* record, void*, int32_t* asyncLoad) {
    *asyncLoad = CreateDsMap(2, "id", static_cast<double>(record->m_id), static_cast<const char*>(nullptr), "status",
                             static_cast<double>(record->m_httpStatus), static_cast<const char*>(nullptr));
    Delivered(record);
    return kDialogAsyncEvent;
}

// Works from its argument alone because the record's constructor calls it for the base class,
// before m_kind has been assigned.
THttpProcess ProcessFor(int32_t kind) {
    switch (kind) {
    case DIALOG_LOGIN: return ProcessLogin;
    case DIALOG_MESSAGE: return ProcessMessage;
    default: return ProcessTextOrQuestion;
    }
}

// Answers the shown dialog and forgets it; nothing when none is shown.
void AnswerShown(int32_t status, const char* text, int32_t length) {
    if (g_shownId < 0) return;
    const int32_t id = g_shownId;
    // Cleared before answering, so a second callback for the same window, such as a close after
    // OK, finds no shown dialog and does nothing.
    g_shownId = -1;
    Dialog_Answer(id, status, text, length);
}

// Without a back end no window can answer: every dialog is a cancel.
void NoStringPanel(const char*, const char*, const char*) { Dialog_WindowClosed(); }
void NoQuestionPanel(const char*) { Dialog_WindowClosed(); }
void NoMessageWindow(const char*, const char*) { Dialog_WindowClosed(); }
void NoLoginPanel(const char*, const char*) { Dialog_WindowClosed(); }
// The error window has no record waiting for an answer; calling Dialog_WindowClosed here would
// cancel whichever dialog happens to be shown.
void NoErrorWindow(const char*, const char*) {}

// Answers through the same functions a window uses, so the record ends up in the same form.
// Dialog_ShowNext must have set g_shownId first.
void AutoAnswer(const DIALOG_REQ_CONTEXT* r) {
    if (!g_auto.confirm) {
        Dialog_WindowClosed();
        return;
    }
    switch (r->m_kind) {
    // Without a fixed text the dialog's own default is entered. If that is empty too,
    // Dialog_TextEntered gives status 0 even though the responder confirms.
    case DIALOG_TEXT: Dialog_TextEntered(g_auto.useText ? g_auto.text.c_str() : (r->m_pText3 ? r->m_pText3 : "")); break;
    case DIALOG_QUESTION: Dialog_QuestionAnswered(true); break;
    case DIALOG_MESSAGE: Dialog_MessageClosed(); break;
    default: Dialog_LoginEntered(r->m_pText1 ? r->m_pText1 : "", r->m_pText2 ? r->m_pText2 : ""); break;
    }
}

int32_t Queue(int32_t kind, const char* t1, const char* t2, const char* t3) {
    auto* r = new DIALOG_REQ_CONTEXT(kind, t1, t2, t3);
    // Must be read before linking. A queue that already holds a record, even an answered one not
    // yet delivered, leaves the showing to Delivered.
    const bool wasEmpty = g_queueHead == nullptr;
    r->m_pNextDialog = g_queueHead;
    g_queueHead = r;
    // Read before the dialog is shown, since a blocking presenter or the auto-responder runs the
    // whole answer inside Dialog_ShowNext.
    const int32_t id = r->m_id;
    if (wasEmpty) Dialog_ShowNext();
    return id;
}

}  // namespace dialogs_detail

// The functions are matched to the struct's fields by position, here and in Dialog_ResetPresenter;
// a new field needs its default in both.
DialogPresenter g_DialogPresenter = {dialogs_detail::NoStringPanel, dialogs_detail::NoQuestionPanel,
                                     dialogs_detail::NoMessageWindow, dialogs_detail::NoLoginPanel,
                                     dialogs_detail::NoErrorWindow};

void Dialog_ResetPresenter() {
    using namespace dialogs_detail;
    g_DialogPresenter = {NoStringPanel, NoQuestionPanel, NoMessageWindow, NoLoginPanel, NoErrorWindow};
}

DIALOG_REQ_CONTEXT::DIALOG_REQ_CONTEXT(int32_t kind, const char* text1, const char* text2, const char* text3)
    : HTTP_REQ_CONTEXT(nullptr, 0, dialogs_detail::ProcessFor(kind), nullptr, nullptr, false) {
    m_pText1 = dialogs_detail::CopyText(text1);
    m_pText2 = dialogs_detail::CopyText(text2);
    m_pText3 = dialogs_detail::CopyText(text3);
    m_kind = kind;
    m_dialog = 1;
}

DIALOG_REQ_CONTEXT::~DIALOG_REQ_CONTEXT() {
    using namespace dialogs_detail;
    // Dialog_FreeAll deletes records that are still queued, so the link has to go before the
    // memory does.
    Unqueue(this);
    // Otherwise a late window callback would try to answer an id whose record is gone.
    if (g_shownId == m_id) g_shownId = -1;
    const bool secret = m_kind == DIALOG_LOGIN;
    FreeText(m_pText1, false);
    // For a login, text 2 is the password given as the default, so it is wiped before release; the
    // other kinds keep ordinary prompts there.
    FreeText(m_pText2, secret);
    FreeText(m_pText3, false);
    if (secret && m_pData != nullptr) std::memset(m_pData, 0, static_cast<size_t>(m_dataCapacity));
}

// Switching off also resets the stored answer, so an old fixed text cannot return later. The
// answer is copied, which lets the caller pass a local.
void Dialog_SetAutoResponder(const DialogAutoAnswer* answer) {
    dialogs_detail::g_autoOn = answer != nullptr;
    dialogs_detail::g_auto = answer != nullptr ? *answer : DialogAutoAnswer{};
}

bool Dialog_AutoResponderFromEnvironment() {
    const char* v = std::getenv("ZIVUZO_DIALOG_ANSWER");
    if (v != nullptr && *v != '\0') {
        DialogAutoAnswer a;
        if (std::strcmp(v, "cancel") == 0) {
            a.confirm = false;
        } else if (std::strncmp(v, "text:", 5) == 0) {
            a.useText = true;
            a.text = v + 5;
        }
        Dialog_SetAutoResponder(&a);
    }
    return dialogs_detail::g_autoOn;
}

bool Dialog_AutoResponderActive() { return dialogs_detail::g_autoOn; }
const DialogAutoAnswer* Dialog_AutoResponder() { return dialogs_detail::g_autoOn ? &dialogs_detail::g_auto : nullptr; }

void Dialog_SetWindowCaption(const char* caption) { dialogs_detail::g_caption = caption != nullptr ? caption : ""; }
// The pointer refers to the stored string and holds only until the caption is next set.
const char* Dialog_GetWindowCaption() { return dialogs_detail::g_caption.c_str(); }

int32_t Dialog_AskString(const char* caption, const char* prompt, const char* defaultText) {
    return dialogs_detail::Queue(DIALOG_TEXT, caption, prompt, defaultText);
}
// The caption is kept as text 1, but Dialog_ShowNext hands only text 2 to the question panel.
int32_t Dialog_AskQuestion(const char* caption, const char* text) {
    return dialogs_detail::Queue(DIALOG_QUESTION, caption, text, nullptr);
}
int32_t Dialog_ShowMessage(const char* caption, const char* text) {
    return dialogs_detail::Queue(DIALOG_MESSAGE, caption, text, nullptr);
}
int32_t Dialog_AskLogin(const char* userName, const char* password) {
    return dialogs_detail::Queue(DIALOG_LOGIN, userName, password, nullptr);
}

// Call it when no dialog is open, as Queue and Delivered do: an unanswered oldest record would be
// shown again.
void Dialog_ShowNext() {
    using namespace dialogs_detail;
    DIALOG_REQ_CONTEXT* r = Oldest();
    if (r == nullptr) return;
    // Still waiting for the game to take its answer: nothing new yet.
    if (r->m_state == HTTP_REQ_COMPLETE) return;
    // Set before anything is shown, because a blocking presenter answers during the call and
    // AnswerShown ignores answers while the id is negative.
    g_shownId = r->m_id;
    if (g_autoOn) {
        AutoAnswer(r);
        return;
    }
    auto text = [](const char* t) { return t != nullptr ? t : ""; };
    switch (r->m_kind) {
    case DIALOG_TEXT: g_DialogPresenter.showStringPanel(text(r->m_pText1), text(r->m_pText2), text(r->m_pText3)); break;
    case DIALOG_QUESTION: g_DialogPresenter.showQuestionPanel(text(r->m_pText2)); break;
    case DIALOG_MESSAGE: g_DialogPresenter.showMessageWindow(text(r->m_pText1), text(r->m_pText2)); break;
    default: g_DialogPresenter.showLoginPanel(text(r->m_pText1), text(r->m_pText2)); break;
    }
}

// Searches the request list under its mutex and completes the record in place; the event follows
// later, from the record's process function. An unknown id changes nothing. The text must not
// point into the record's own data, which is released before the copy.
void Dialog_Answer(int32_t id, int32_t status, const char* text, int32_t length) {
    Mutex& http = HttpRequests_Mutex();
    http.Lock();
    for (HTTP_REQ_CONTEXT* r = g_pHttpRequestHead; r != nullptr; r = r->m_pNext) {
        // The list also holds requests that are not dialogs; the m_dialog test keeps an answer
        // from completing one of those.
        if (r->m_id != id || r->m_dialog == 0) continue;
        if (r->m_pData != nullptr) {
            std::memset(r->m_pData, 0, static_cast<size_t>(r->m_dataCapacity));
            MemFree(r->m_pData);
        }
        if (text == nullptr || length < 0) length = 0;
        // One byte more than the text, so even an empty answer has a block with a terminator.
        // "abc" with length 3 gives capacity and received count 4.
        r->m_pData = static_cast<uint8_t*>(MemAlloc(static_cast<uint64_t>(length) + 1));
        if (length > 0) std::memcpy(r->m_pData, text, static_cast<size_t>(length));
        r->m_pData[length] = 0;
        r->m_dataCapacity = length + 1;
        r->m_received = length + 1;
        r->m_httpStatus = status;
        // Set last and still under the lock, so a reader holding the mutex sees a complete record
        // only with its data in place.
        r->m_state = HTTP_REQ_COMPLETE;
        break;
    }
    http.Unlock();
}

// Confirming an empty field gives status 0 and empty text, the same answer as closing the window.
void Dialog_TextEntered(const char* text) {
    const int32_t n = text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0;
    dialogs_detail::AnswerShown(n > 0 ? 1 : 0, text, n);
}

void Dialog_QuestionAnswered(bool yes) {
    // A waiting blocking question takes the answer first, so a queued dialog that is open at the
    // same time stays unanswered.
    if (dialogs_detail::g_modalQuestion == 1) {
        dialogs_detail::g_modalQuestion = yes ? 2 : 3;
        return;
    }
    dialogs_detail::AnswerShown(yes ? 1 : 0, yes ? "1" : "0", 1);
}

bool Dialog_AskQuestionModal(const char* text) {
    using namespace dialogs_detail;
    if (g_autoOn) return g_auto.confirm;
    // Must be set before the panel opens, since the answer arrives during the call and would
    // otherwise go to the queued dialog.
    g_modalQuestion = 1;
    g_DialogPresenter.showQuestionPanel(text != nullptr ? text : "");
    // Every presenter answers before it returns (message boxes block); one
    // that did not is taken as a "no" rather than waiting for ever.
    const bool yes = g_modalQuestion == 2;
    // Back to 0, so that later answers reach the queue again.
    g_modalQuestion = 0;
    return yes;
}

void Dialog_MessageClosed() { dialogs_detail::AnswerShown(1, "OK", 2); }

// Packs both strings into one answer with a zero byte between them. The length is passed
// explicitly because the text contains that zero: "ann" and "xy" make 6 bytes.
void Dialog_LoginEntered(const char* userName, const char* password) {
    std::string text = userName != nullptr ? userName : "";
    text.push_back('\0');
    text += password != nullptr ? password : "";
    dialogs_detail::AnswerShown(1, text.data(), static_cast<int32_t>(text.size()));
    // Dialog_Answer has copied the bytes by now, so this local copy can be wiped.
    std::fill(text.begin(), text.end(), '\0');
}

void Dialog_WindowClosed() {
    using namespace dialogs_detail;
    if (g_modalQuestion == 1) {
        g_modalQuestion = 3;
        return;
    }
    // The kind is needed to choose the form of the cancel, so the record is looked up; if it is no
    // longer queued, only the stale id is cleared.
    DIALOG_REQ_CONTEXT* r = FindQueued(g_shownId);
    if (r == nullptr) {
        g_shownId = -1;
        return;
    }
    switch (r->m_kind) {
    case DIALOG_QUESTION: AnswerShown(0, "0", 1); break;
    // One zero byte is the separator between an empty user name and an empty password.
    case DIALOG_LOGIN: AnswerShown(0, "\0", 1); break;
    default: AnswerShown(0, "", 0); break;
    }
}

int32_t Dialog_ShownId() { return dialogs_detail::g_shownId; }

int32_t Dialog_QueueLength() {
    int32_t n = 0;
    // Answered dialogs still count until their event has been delivered.
    for (DIALOG_REQ_CONTEXT* r = dialogs_detail::g_queueHead; r != nullptr; r = r->m_pNextDialog) ++n;
    return n;
}

void Dialog_ShowErrorWindow(const char* message) {
    if (message == nullptr) message = "";
    // With the auto-responder on, the window is skipped but the console line is still written.
    if (!dialogs_detail::g_autoOn) g_DialogPresenter.showErrorWindow(Dialog_GetWindowCaption(), message);
    g_pDebugConsole->Output("Loomwright: %s\n", message);
}

void Dialog_FreeAll() {
    using namespace dialogs_detail;
    // Ends because each delete unlinks the head through the destructor. The record leaves the
    // request list first, under the mutex, so that list never points at freed memory.
    while (g_queueHead != nullptr) {
        DIALOG_REQ_CONTEXT* r = g_queueHead;
        Mutex& http = HttpRequests_Mutex();
        http.Lock();
        for (HTTP_REQ_CONTEXT** at = &g_pHttpRequestHead; *at != nullptr; at = &(*at)->m_pNext) {
            if (*at == r) {
                *at = r->m_pNext;
                break;
            }
        }
        http.Unlock();
        delete r;  // leaves the dialog queue itself
    }
    g_shownId = -1;
}
