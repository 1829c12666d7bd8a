/*
 * Checks how a victory becomes feats, which the profile keeps as bare labels and the score as
 * coloured display names, and how traits become winning tags. Most tests use a profile held by the
 * fixture and small lambdas that count saves or make them fail. FeatAwarder gets a pointer to that
 * profile, so a test can replace its content between calls and the same awarder sees the change.
 * The last test uses the game's own services and reads the saved settings back from disk.
 */
#include <gtest/gtest.h>

#include "menus/feats.h"
#include "menus/graveyard.h"
#include "records_fixture.h"
#include "core/services.h"
#include "core/settings.h"
#include "support/test_game.h"

using namespace quelm;
using namespace quelm::testing_records;

namespace {

class Feats : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        profile_ = Json{{"feats", Json::array()}, {"winning_tags", Json::array()}, {"feats_updated2", false}};
        // Built after the base set-up, and built anew whenever SetUp runs again.
        yard_.emplace(con_, user_dir());
    }
    // Hands out pointers into the fixture and lambdas that capture it, so an awarder must not
    // outlive the test. The save result is read at the time of the call, so save_ok_ may change
    // after the awarder is made. It needs yard_ to be filled, so SetUp must have run.
    FeatServices services() {
        FeatServices s;
        s.settings = &profile_;
        s.save_settings = [this] {
            ++saves_;
            return save_ok_;
        };
        s.feat_name = [](const std::string& label) -> std::optional<std::string> {
            if (label == "unknown") return std::nullopt;
            return "[color=#ff9020]" + label + " feat[/color]";
        };
        s.prestige_name = [](const std::string& title) -> std::optional<std::string> {
            return "[color=#d0d0ff]" + title + " Name[/color]";
        };
        s.graveyard = &*yard_;
        return s;
    }
    // Extras are keyed by their own title and go in before Ashem. Stran, Amir and Ashem are the
    // ones expected as winning tags; Ember, which has no kind, and prestige extras are not.
    Json traits_with(std::vector<Json> extra) {
        Json t = Json::object();
        t["Stran"] = trait("Stran", true, "racial", "");
        t["Amir"] = trait("Amir", true, "class", "");
        t["Ember"] = trait("Ember", false, "", "Fire");
        for (auto& e : extra) t[e["title"].get<std::string>()] = e;
        t["Ashem"] = trait("Ashem", true, "god", "");
        return t;
    }

    Json profile_;
    int saves_ = 0;
    bool save_ok_ = true;
    std::optional<Graveyard> yard_;
};

TEST_F(Feats, ElementFeatOfAVictory) {
    struct Case {
        std::vector<std::string> elements;
        const char* feat;
    };
    // Exactly one element gives a feat, none gives "powerless", and two give an empty label.
    // Repeats count too: Blood twice is two elements and gives nothing. Body gives "martial" and
    // Death "death2", so the label is not just the element in lower case.
    const Case cases[] = {{{"Fire"}, "fire"},       {{}, "powerless"},       {{"Fire", "Ice"}, ""},
                          {{"Body"}, "martial"},    {{"Death"}, "death2"},   {{"Lightning"}, "lightning"},
                          {{"Blood", "Blood"}, ""}, {{"Psychic"}, "psychic"}};
    for (const Case& c : cases) EXPECT_EQ(element_feat(c.elements), c.feat) << c.elements.size();
}

TEST_F(Feats, VictoryFeatsForOneNoneAndTwoElements) {
    struct Case {
        std::vector<std::string> elements;
        std::vector<std::string> profile_feats;
        std::vector<std::string> score_feats;
    };
    const Case cases[] = {
        {{"Fire"}, {"victory", "fire"}, {"[color=#ff9020]victory feat[/color]", "[color=#ff9020]fire feat[/color]"}},
        {{}, {"victory", "powerless"}, {"[color=#ff9020]victory feat[/color]", "[color=#ff9020]powerless feat[/color]"}},
        {{"Fire", "Ice"}, {"victory"}, {"[color=#ff9020]victory feat[/color]"}},
    };
    for (const Case& c : cases) {
        // Run again to start each case with an empty profile. Without it the second case would
        // still hold "fire" from the first and end with three feats instead of two.
        SetUp();
        Json score = Json{{"feats", Json::array()}};
        FeatAwarder(con_, services()).victory_feats(traits_with({}), c.elements, score);
        EXPECT_EQ(profile_["feats"], Json(c.profile_feats));
        EXPECT_EQ(score["feats"], Json(c.score_feats));
        EXPECT_EQ(profile_["winning_tags"], Json::array({"Stran", "Amir", "Ashem"}));
    }
}

TEST_F(Feats, PrestigeClassesAreFeatsWithTheirDisplayNameInTheScore) {
    Json score = Json{{"feats", Json::array()}};
    FeatAwarder g(con_, services());
    // Two elements earn no element feat, so the prestige class is all that joins "victory".
    g.victory_feats(traits_with({trait("Hierophant", true, "prestige", "")}), {"Fire", "Ice"}, score);
    EXPECT_EQ(profile_["feats"], Json::array({"victory", "Hierophant"}));
    EXPECT_EQ(score["feats"][1], "[color=#d0d0ff]Hierophant Name[/color]");
    // Taken after the first victory, so the later comparison holds however many saves that one
    // needed.
    const int saves = saves_;

    // A second victory with the same class adds nothing and saves nothing.
    Json score2 = Json{{"feats", Json::array()}};
    g.victory_feats(traits_with({trait("Hierophant", true, "prestige", "")}), {"Fire", "Ice"}, score2);
    EXPECT_EQ(profile_["feats"], Json::array({"victory", "Hierophant"}));
    EXPECT_EQ(profile_["winning_tags"].size(), 3u);
    EXPECT_EQ(saves_, saves);
    EXPECT_TRUE(said("feat already in profile (Hierophant)"));
    EXPECT_TRUE(said("ARLEADY IN winning_tags (Stran)"));
    EXPECT_TRUE(said("feat added to profile (victory)"));
    EXPECT_TRUE(said("added to winning_tags (Ashem)"));
}

TEST_F(Feats, ScoreFeatsAndLabels) {
    FeatAwarder g(con_, services());
    Json score = Json{{"feats", Json::array()}};
    g.score_feat(score, "victory", "feat");
    // The second call finds the display name already in the list and leaves a single entry.
    g.score_feat(score, "victory", "feat");
    EXPECT_EQ(score["feats"].size(), 1u);
    EXPECT_TRUE(said("feat written in score ([color=#ff9020]victory feat[/color])"));
    EXPECT_TRUE(said("feat already in score ([color=#ff9020]victory feat[/color])"));
    // A score without a feats list is reported and left alone; the list is not created for it.
    Json no_feats = Json::object();
    g.score_feat(no_feats, "victory", "feat");
    EXPECT_FALSE(no_feats.contains("feats"));
    EXPECT_TRUE(said("Player sheet doesn't have feats"));
    // A kind that is not known gives this fixed text, not an empty string.
    EXPECT_EQ(g.convert_label_from_feats("victory", "trophy"), "NO MATCHING FEAT");
}

TEST_F(Feats, AProfileThatCannotBeSavedIsReported) {
    // The failed save must reach the caller as false and the console as an error.
    save_ok_ = false;
    EXPECT_FALSE(FeatAwarder(con_, services()).add_feat("victory"));
    EXPECT_GT(con_.error_count(), 0);
}

TEST_F(Feats, GraveyardBackFillRunsOnce) {
    // Condition and prestige class are set separately, so the yard can hold a victory with the
    // class, a death with it and a victory without it.
    auto dead = [](const std::string& name, const std::string& condition, bool prestige) {
        Json s = sheet_record(name, 10);
        s["score_data"]["condition"] = condition;
        if (prestige) s["abilities"]["Hierophant"] = trait("Hierophant", true, "prestige", "");
        return Graveyard::make_entry(s, 3);
    };
    yard_->add_entry(dead("Won", "victory", true));
    yard_->add_entry(dead("Lost", "death", true));
    yard_->add_entry(dead("WonPlain", "victory", false));
    FeatAwarder g(con_, services());
    g.update_from_graveyard();
    EXPECT_TRUE(said("HAS FEATS_UPDATED = false"));
    EXPECT_TRUE(said("GRAVEYARD EXISTS"));
    EXPECT_TRUE(said("HAS FEATS_UPDATED SET TO TRUE"));
    // Here the prestige class comes before "victory", the reverse of the order victory_feats
    // gives. Three entries lead to two labels because a label already held is not added again.
    EXPECT_EQ(profile_["feats"], Json::array({"Hierophant", "victory"}));
    EXPECT_EQ(profile_["feats_updated2"], true);

    yard_->add_entry(dead("Later", "victory", false));
    // Oracle is not in the profile yet, so it would show up if the back-fill ran a second time.
    // The flag, now true, prevents that.
    Json g2 = yard_->loadData().value();
    g2["Later"]["abilities"]["Oracle"] = trait("Oracle", true, "prestige", "");
    yard_->saveData(g2);
    g.update_from_graveyard();
    EXPECT_EQ(profile_["feats"], Json::array({"Hierophant", "victory"}));

    // A profile without the key never runs it.
    profile_ = Json{{"feats", Json::array()}};
    g.update_from_graveyard();
    EXPECT_EQ(profile_["feats"], Json::array());
    // The missing key is not added either, so the profile stays as it was.
    EXPECT_FALSE(profile_.contains("feats_updated2"));
}

}  // namespace

namespace {

class FeatsInTheProfile : public quelm::TestGame {};

TEST_F(FeatsInTheProfile, AVictoryReachesTheSavedProfileWithTableNames) {
    Services& s = services();
    Graveyard yard(s.console, user_dir());
    FeatAwarder g(s.console, feat_services(s, &yard));
    Json traits = Json::object();
    // Mura carries Body, yet the feat that comes out is "fire": the element feat follows the list
    // passed to victory_feats and not the traits. As a prestige class, Mura also earns a feat but
    // no winning tag.
    traits["Mura"] = trait("Mura", true, "prestige", "Body");
    traits["Stran"] = trait("Stran", true, "racial", "");
    Json score = Json{{"feats", Json::array()}};
    g.victory_feats(traits, {"Fire"}, score);
    EXPECT_EQ(score["feats"], Json::array({"[color=#ffd050]Victory[/color]", "[color=#c0c0c0]Mura[/color]",
                                           "[color=#ffd050]Fire[/color]"}));
    // Reading the file shows that the profile was really saved, not just changed in memory.
    auto text = read_text_file(s.settings->path());
    ASSERT_TRUE(text);
    const Json saved = *parse_json(*text, "settings").value;
    EXPECT_EQ(saved["feats"], Json::array({"victory", "Mura", "fire"}));
    EXPECT_EQ(saved["winning_tags"], Json::array({"Stran"}));
}

}  // namespace
