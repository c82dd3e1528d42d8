// Advertising slot checks, the social and tile answers, analytics pairs and the
// extension placeholders.
#include "services_test_support.h"

namespace {

using AbsentServicesTest = ServicesTest;

// Each row runs one built-in and then takes the error it left, so a report can't leak into the
// next row's check. The refused flag says whether the slot message must appear.
TEST_F(AbsentServicesTest, AdvertisingSlotsAreChecked) {
    struct Row {
        const char* builtin;
        std::vector<Val> args;
        bool refused;
    };
    std::vector<Row> rows;
    // The slot is the third argument here and the first in the rows below. Together the rows
    // straddle the range 0 .. 4: -1, 5 and 7 are refused, 0 and 4 pass.
    rows.push_back({"ads_move", {Val(10.0), Val(10.0), Val(5.0)}, true});
    rows.push_back({"ads_disable", {Val(-1.0)}, true});
    rows.push_back({"ads_disable", {Val(4.0)}, false});
    rows.push_back({"ads_get_display_width", {Val(7.0)}, true});
    rows.push_back({"ads_get_display_height", {Val(0.0)}, false});
    // Registered without arguments: the missing slot is undefined, no slot.
    rows.push_back({"Zoko_DisableAds", {}, true});
    for (Row& row : rows) {
        CallBuiltin(row.builtin, row.args);
        const std::string error = TakeError();
        // Two truth values are compared, so an accepted slot that reports the message fails just
        // like a refused one that stays silent.
        EXPECT_EQ(error.find("Illegal advertising slot number") != std::string::npos, row.refused) << row.builtin
                                                                                                  << ": " << error;
    }
    // A refused size query still answers the number 0; its report is taken afterwards so that no
    // error stays behind.
    EXPECT_EQ(CallBuiltin("ads_get_display_width", {Val(9.0)}).raw().val, 0.0);
    TakeError();
}

TEST_F(AbsentServicesTest, SocialNetworksAnswerFixedValues) {
    EXPECT_EQ(CallBuiltin("facebook_status", {}).text(), "IDLE");
    EXPECT_EQ(CallBuiltin("facebook_user_id", {}).text(), "");
    EXPECT_EQ(CallBuiltin("facebook_login", {Val(0.0), Val(0.0)}).raw().val, 0.0);
    EXPECT_EQ(CallBuiltin("openfeint_accept_challenge", {}).text(), "");
    EXPECT_EQ(CallBuiltin("extension_stubfunc_real", {}).raw().val, 0.0);
    EXPECT_EQ(CallBuiltin("extension_stubfunc_string", {}).text(), "");
    // Unlike the calls above, this one leaves its result undefined instead of 0 or an empty text.
    EXPECT_EQ(CallBuiltin("ads_engagement_launch", {Val(1.0)}).raw().Kind(), VALUE_UNDEFINED);
    // The error state is read once, after all the calls, so an error from any of them would show
    // here.
    EXPECT_EQ(TakeError(), "");
}

TEST_F(AbsentServicesTest, WindowsPhoneTilesReportTheirArguments) {
    // A number where text is expected only prints a usage line to the console; the empty error
    // report further down confirms that no script error is raised.
    CallBuiltin("winphone_tile_title", {Val(5.0)});
    EXPECT_NE(ConsoleText().find("incorrect arguments to winphone_tile_title( title )\n"), std::string::npos);
    CallBuiltin("winphone_tile_front_image", {Val(5.0)});
    EXPECT_NE(ConsoleText().find("incorrect arguments to winphone_tile_front_image( filename )\n"),
              std::string::npos);
    // Text passes the argument check, so the call gets as far as the platform message and answers
    // 0.
    EXPECT_EQ(CallBuiltin("winphone_tile_back_content", {Val("text")}).raw().val, 0.0);
    EXPECT_NE(ConsoleText().find("Windows Phone functionality not supported on this platform\n"), std::string::npos);
    EXPECT_EQ(TakeError(), "");
    // Ten names are one more than the nine accepted. This case gives both the console usage line
    // and a script error.
    std::vector<Val> ten;
    for (int i = 0; i < 10; ++i) ten.emplace_back("f.png");
    CallBuiltin("winphone_tile_cycle_images", ten);
    EXPECT_NE(ConsoleText().find("incorrect arguments to winphone_tile_cycle_images( filename1, filename2, ... up "
                                 "to filename9 )\n"),
              std::string::npos);
    EXPECT_NE(TakeError().find("Illegal argument count"), std::string::npos);
}

TEST_F(AbsentServicesTest, AnalyticsPairsMustBeTextAndNumber) {
    // The pairs start after the event name, so "name" is paired with "value", which is text and
    // not a number.
    CallBuiltin("analytics_event_ext", {Val("level"), Val("name"), Val("value")});
    EXPECT_NE(TakeError().find("malformed analytics parameter must be string, number pair"), std::string::npos);
    CallBuiltin("analytics_event_ext", {Val("level"), Val("score"), Val(3.0)});
    // A last argument without a partner is tolerated: the full pair before it is valid and no
    // error follows.
    CallBuiltin("analytics_event_ext", {Val("level"), Val("score"), Val(3.0), Val("unpaired")});
    CallBuiltin("analytics_event", {Val("level")});
    EXPECT_EQ(TakeError(), "");
}

}  // namespace
