// The dialog queue answered by the auto-responder and by window answers:
// the maps of event 63, one dialog at a time, closing as a cancel, and the
// login answer that leaves no password behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "data/ds_map.h"
#include "data/event_maps.h"
#include "platform/dialogs.h"
#include "platform/http_requests.h"
#include "platform/url_open.h"
#include "script/vm/arguments.h"

namespace {

// Follows dialogs from the request to the map the game receives, with the answer coming from a
// responder, from the default presenter or from a call that plays the user. A dialog waits in the
// queue, is shown through g_DialogPresenter, and once answered becomes a finished request record.
// TakeFinished turns such records into maps, and delivering one is also what lets the next dialog
// appear. The fixture keeps the map ids and resets the shared presenter, responder and queues
// after each test. One further test covers which addresses Platform_OpenURL passes to its
// launcher.
struct Delivered {
    int32_t sub;
    int32_t map;
};

// Does what the asynchronous phase does with finished records: unlinks each,
// lets it build its map, and keeps the maps for the test to read.
std::vector<Delivered> TakeFinished() {
    std::vector<Delivered> out;
    // The list is searched again from the head after each delivery, because delivering a record
    // can show the next dialog, and that one may finish at once and add a record of its own.
    for (;;) {
        HTTP_REQ_CONTEXT* done = nullptr;
        for (HTTP_REQ_CONTEXT* r = g_pHttpRequestHead; r != nullptr; r = r->m_pNext)
            if (r->m_state == HTTP_REQ_COMPLETE) done = r;  // oldest finished: last in the list
        if (done == nullptr) return out;
        for (HTTP_REQ_CONTEXT** at = &g_pHttpRequestHead; *at != nullptr; at = &(*at)->m_pNext)
            if (*at == done) {
                *at = done->m_pNext;
                break;
            }
        int32_t map = -1;
        // The record is already out of the list here, so whatever the process function adds cannot
        // disturb the unlinking.
        const int32_t sub = done->m_pProcess(done, done->m_pUserData, &map);
        out.push_back({sub, map});
        delete done;
    }
}

// Returns null both for an unknown map id and for an absent key. The entry stays owned by the map,
// so it can be used only until the map is destroyed.
const CDS_MapEntry* Entry(int32_t map, const char* key) {
    CDS_Map* m = DS_GetMap(map);
    if (m == nullptr) return nullptr;
    RValue k = RValue_MakeUndefined();
    RValue_SetString(&k, key);
    const CDS_MapEntry* e = m->Find(&k);
    RValue_Release(&k);
    return e;
}
std::string Text(int32_t map, const char* key) {
    const CDS_MapEntry* e = Entry(map, key);
    // The two markers tell a missing key from a value that is not text, and both differ from an
    // empty result, which is a valid answer here.
    if (e == nullptr) return "<absent>";
    const char* s = RValue_GetString(&e->m_value);
    return s != nullptr ? s : "<not text>";
}
double Real(int32_t map, const char* key) {
    const CDS_MapEntry* e = Entry(map, key);
    // The odd number stands for a missing entry, since 0 and 1 are real answers in these maps.
    return e != nullptr ? RValue_ToReal(&e->m_value) : -12345.0;
}
int32_t Size(int32_t map) { return DS_GetMap(map) != nullptr ? DS_GetMap(map)->Size() : -1; }

class Dialogs : public ::testing::Test {
protected:
    void TearDown() override {
        Dialog_FreeAll();
        Dialog_SetAutoResponder(nullptr);
        Dialog_ResetPresenter();
        HttpRequests_FreeAll();
        // Maps are destroyed only at the end, so a test can still read a delivery after taking the
        // next one.
        for (int32_t m : maps) DS_DestroyMapById(m);
    }
    std::vector<Delivered> Take() {
        std::vector<Delivered> d = TakeFinished();
        for (const Delivered& x : d) maps.push_back(x.map);
        return d;
    }
    std::vector<int32_t> maps;
};

TEST_F(Dialogs, AutoResponderAnswersEachKindWithItsMap) {
    DialogAutoAnswer a;
    a.useText = true;
    a.text = "42";
    Dialog_SetAutoResponder(&a);
    const int32_t message = Dialog_ShowMessage("caption", "hello");
    std::vector<Delivered> d = Take();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].sub, 63);
    EXPECT_EQ(Size(d[0].map), 2);
    EXPECT_EQ(Real(d[0].map, "id"), message);
    EXPECT_EQ(Real(d[0].map, "status"), 1.0);

    const int32_t text = Dialog_AskString("caption", "prompt", "default");
    d = Take();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].sub, 63);
    EXPECT_EQ(Real(d[0].map, "id"), text);
    EXPECT_EQ(Text(d[0].map, "result"), "42");
    EXPECT_EQ(Real(d[0].map, "value"), 42.0);
    EXPECT_EQ(Real(d[0].map, "status"), 1.0);

    Dialog_AskQuestion("caption", "sure?");
    d = Take();
    ASSERT_EQ(d.size(), 1u);
    // The question is answered by the responder's confirm setting, which is yes by default, so the
    // text "42" plays no part.
    EXPECT_EQ(Text(d[0].map, "result"), "1");
    EXPECT_EQ(Real(d[0].map, "value"), 1.0);
    EXPECT_EQ(Real(d[0].map, "status"), 1.0);
    EXPECT_EQ(Dialog_QueueLength(), 0);
}

TEST_F(Dialogs, EnteredTextGivesResultValueAndStatus) {
    struct Case {
        const char* entered;
        const char* result;
        double value;
        double status;
    };
    // An empty text and a null one both count as a cancel with status 0, and the default "d" does
    // not step in. Text that is not a number still has status 1, with value 0.
    const Case cases[] = {{"", "", 0.0, 0.0}, {"42", "42", 42.0, 1.0}, {"abc", "abc", 0.0, 1.0}, {nullptr, "", 0.0, 0.0}};
    // A presenter that does nothing leaves the dialog open, so the test can give the answer
    // itself.
    g_DialogPresenter.showStringPanel = [](const char*, const char*, const char*) {};
    for (const Case& c : cases) {
        Dialog_AskString("c", "p", "d");
        ASSERT_GE(Dialog_ShownId(), 0);
        Dialog_TextEntered(c.entered);
        std::vector<Delivered> d = Take();
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(Text(d[0].map, "result"), c.result);
        EXPECT_EQ(Real(d[0].map, "value"), c.value);
        EXPECT_EQ(Real(d[0].map, "status"), c.status);
    }
}

TEST_F(Dialogs, NextDialogIsShownOnlyAfterTheGameTookTheAnswer) {
    std::vector<std::string> shown;
    // The presenter takes a plain function, so the lambda cannot capture the local vector and
    // reaches it through this static pointer.
    static std::vector<std::string>* s_shown;
    s_shown = &shown;
    g_DialogPresenter.showStringPanel = [](const char*, const char* prompt, const char*) { s_shown->push_back(prompt); };
    const int32_t first = Dialog_AskString("c", "first", "");
    const int32_t second = Dialog_AskString("c", "second", "");
    EXPECT_EQ(shown, std::vector<std::string>{"first"});
    EXPECT_EQ(Dialog_ShownId(), first);
    Dialog_TextEntered("a");
    EXPECT_EQ(shown.size(), 1u);  // the answer is not delivered yet
    // Taking the first answer is what brings up the second dialog, so the shown list grows during
    // this call.
    std::vector<Delivered> d = Take();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(Real(d[0].map, "id"), first);
    EXPECT_EQ(shown, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(Dialog_ShownId(), second);
}

TEST_F(Dialogs, ClosingAWindowAnswersAsCancelAndNeverBlocksLaterDialogs) {
    // Default presenter: no window, every dialog answered as closed.
    const int32_t q = Dialog_AskQuestion("c", "q");
    const int32_t m = Dialog_ShowMessage("c", "m");
    const int32_t l = Dialog_AskLogin("user", "secret");
    // Each delivery shows the next dialog, which is closed at once.
    const std::vector<Delivered> all = Take();
    ASSERT_EQ(Dialog_QueueLength(), 0);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(Real(all[0].map, "id"), q);
    EXPECT_EQ(Text(all[0].map, "result"), "0");
    EXPECT_EQ(Real(all[0].map, "status"), 0.0);
    EXPECT_EQ(Real(all[1].map, "id"), m);
    EXPECT_EQ(Real(all[1].map, "status"), 0.0);
    EXPECT_EQ(Real(all[2].map, "id"), l);
    // The name and password offered as defaults do not come back when the login is closed.
    EXPECT_EQ(Text(all[2].map, "username"), "");
    EXPECT_EQ(Text(all[2].map, "password"), "");
    EXPECT_EQ(Real(all[2].map, "status"), 0.0);
}

TEST_F(Dialogs, LoginPanelAnswersUserAndPassword) {
    g_DialogPresenter.showLoginPanel = [](const char*, const char*) {};
    const int32_t id = Dialog_AskLogin("ann", "pw");
    EXPECT_EQ(Dialog_ShownId(), id);
    // The entered values differ from the defaults, so the checks below show which pair reached the
    // map.
    Dialog_LoginEntered("bob", "hunter2");
    std::vector<Delivered> d = Take();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(Size(d[0].map), 4);
    EXPECT_EQ(Text(d[0].map, "username"), "bob");
    EXPECT_EQ(Text(d[0].map, "password"), "hunter2");
    EXPECT_EQ(Real(d[0].map, "status"), 1.0);
}

TEST_F(Dialogs, MessageOkAnswersOnceOnly) {
    g_DialogPresenter.showMessageWindow = [](const char*, const char*) {};
    Dialog_ShowMessage("c", "m");
    Dialog_MessageClosed();
    // The second close finds no open dialog and must not queue another record.
    Dialog_MessageClosed();
    EXPECT_EQ(Take().size(), 1u);
    EXPECT_EQ(Take().size(), 0u);
}

TEST_F(Dialogs, EnvironmentSettingChoosesTheAnswer) {
    struct Case {
        const char* value;
        double status;
        const char* result;
    };
    // "cancel" gives status 0 and an empty result, "ok" accepts the dialog's default text, and
    // "text:" answers with whatever follows the colon.
    const Case cases[] = {{"cancel", 0.0, ""}, {"ok", 1.0, "dflt"}, {"text:typed", 1.0, "typed"}};
    for (const Case& c : cases) {
        setenv("ZIVUZO_DIALOG_ANSWER", c.value, 1);
        ASSERT_TRUE(Dialog_AutoResponderFromEnvironment());
        Dialog_AskString("c", "p", "dflt");
        std::vector<Delivered> d = Take();
        ASSERT_EQ(d.size(), 1u) << c.value;
        EXPECT_EQ(Real(d[0].map, "status"), c.status) << c.value;
        EXPECT_EQ(Text(d[0].map, "result"), c.result) << c.value;
    }
    // The environment belongs to the whole process, so the setting is removed again for later
    // tests.
    unsetenv("ZIVUZO_DIALOG_ANSWER");
}

TEST(UrlOpen, OnlyWebAddressesWithoutSpacesAreOpened) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {{"http://example.org/", true},   {"HTTPS://example.org/a?b=c", true},
                          {"file:///etc/passwd", false},   {"javascript:alert(1)", false},
                          {"http://a b", false},           {"https://x\n; rm -rf /", false},
                          {"http:///nohost", false},       {"", false},
                          {"ftp://example.org", false},    {"-http://x", false}};
    // Static so that the launcher lambda can use it without a capture.
    static std::vector<std::string> launched;
    TUrlLauncher saved = g_UrlLauncher;
    g_UrlLauncher = [](const char* url) {
        launched.push_back(url);
        return true;
    };
    for (const Case& c : cases) {
        launched.clear();
        EXPECT_EQ(Platform_OpenURL(c.url), c.opened) << c.url;
        // The return value alone would not show that a refused address stayed away from the
        // launcher, so the calls are counted too.
        EXPECT_EQ(launched.size(), c.opened ? 1u : 0u) << c.url;
    }
    EXPECT_FALSE(Platform_OpenURL(nullptr));
    // This test has no fixture to clean up after it, so it restores the global launcher itself.
    g_UrlLauncher = saved;
}

}  // namespace

// The blocking question of the older question action takes its panel's
// answer itself and leaves the queued dialogs alone.
bool g_sayYes = false;
std::string g_askedText;
// Answers from inside the presenter call, as a panel that blocks would, so the modal question has
// its result when the presenter returns.
void BlockingQuestion(const char* question) {
    g_askedText = question;
    Dialog_QuestionAnswered(g_sayYes);
}
void ClosedQuestion(const char*) { Dialog_WindowClosed(); }

TEST_F(Dialogs, ModalQuestionAnswersDirectly) {
    g_DialogPresenter.showQuestionPanel = BlockingQuestion;
    g_sayYes = true;
    EXPECT_TRUE(Dialog_AskQuestionModal("quit?"));
    EXPECT_EQ(g_askedText, "quit?");
    g_sayYes = false;
    EXPECT_FALSE(Dialog_AskQuestionModal("again?"));
    // A panel closed without an answer counts as no.
    g_DialogPresenter.showQuestionPanel = ClosedQuestion;
    EXPECT_FALSE(Dialog_AskQuestionModal("closed?"));
    EXPECT_TRUE(Take().empty());  // no event-63 map for a modal question

    DialogAutoAnswer a;
    Dialog_SetAutoResponder(&a);
    // The panel that closes itself is still installed, so a yes here shows that the responder
    // decides before any panel is asked.
    EXPECT_TRUE(Dialog_AskQuestionModal("auto?"));
    a.confirm = false;
    Dialog_SetAutoResponder(&a);
    EXPECT_FALSE(Dialog_AskQuestionModal("auto?"));
}
