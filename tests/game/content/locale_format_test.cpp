#include <gtest/gtest.h>

#include "game/content/locale_format.h"

namespace {

// The particle follows how the name is read aloud: its last syllable's final consonant, the
// Korean reading of a number, or the vowel form for anything else.
TEST(LocaleFormat, KoreanParticlesFollowTheNamesLastSyllable) {
    const struct {
        const char* name;
        const char* ro;   // (으)로
        const char* eul;  // 을(를)
        const char* i;    // 이(가)
        const char* eun;  // 은(는)
        const char* gwa;  // 과(와)
        const char* ina;  // (이)나
    } cases[] = {
        {"낚시꾼", "낚시꾼으로", "낚시꾼을", "낚시꾼이", "낚시꾼은", "낚시꾼과", "낚시꾼이나"},
        {"간호사", "간호사로", "간호사를", "간호사가", "간호사는", "간호사와", "간호사나"},
        {"야구 소년", "야구 소년으로", "야구 소년을", "야구 소년이", "야구 소년은", "야구 소년과",
         "야구 소년이나"},
        {"아이돌", "아이돌로", "아이돌을", "아이돌이", "아이돌은", "아이돌과", "아이돌이나"},
        {"바다 할아범 둘기", "바다 할아범 둘기로", "바다 할아범 둘기를", "바다 할아범 둘기가",
         "바다 할아범 둘기는", "바다 할아범 둘기와", "바다 할아범 둘기나"},
        {"칼", "칼로", "칼을", "칼이", "칼은", "칼과", "칼이나"},
        {"「수아」", "「수아」로", "「수아」를", "「수아」가", "「수아」는", "「수아」와",
         "「수아」나"},
        {"'민호'", "'민호'로", "'민호'를", "'민호'가", "'민호'는", "'민호'와", "'민호'나"},
        // Digits by their reading: 1 일, 2 이, 3 삼, 10 십, 100 백, 1000 천, 0 영.
        {"1", "1로", "1을", "1이", "1은", "1과", "1이나"},
        {"2", "2로", "2를", "2가", "2는", "2와", "2나"},
        {"3", "3으로", "3을", "3이", "3은", "3과", "3이나"},
        {"10", "10으로", "10을", "10이", "10은", "10과", "10이나"},
        {"1,000", "1,000으로", "1,000을", "1,000이", "1,000은", "1,000과", "1,000이나"},
        {"0", "0으로", "0을", "0이", "0은", "0과", "0이나"},
        {"1.5", "1.5로", "1.5를", "1.5가", "1.5는", "1.5와", "1.5나"},
        // Anything else takes the form without 으/이.
        {"Ruby", "Ruby로", "Ruby를", "Ruby가", "Ruby는", "Ruby와", "Ruby나"},
        {"", "로", "를", "가", "는", "와", "나"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Gravewick::FormatLocaleText("{0}(으)로", c.name), c.ro);
        EXPECT_EQ(Gravewick::FormatLocaleText("{0}을(를)", c.name), c.eul);
        EXPECT_EQ(Gravewick::FormatLocaleText("{0}이(가)", c.name), c.i);
        EXPECT_EQ(Gravewick::FormatLocaleText("{0}은(는)", c.name), c.eun);
        EXPECT_EQ(Gravewick::FormatLocaleText("{0}과(와)", c.name), c.gwa);
        EXPECT_EQ(Gravewick::FormatLocaleText("{0}(이)나", c.name), c.ina);
    }
}

TEST(LocaleFormat, EveryWrittenFormOfAParticleAndOnlyThoseAreChosen) {
    EXPECT_EQ(
        Gravewick::FormatLocaleText("{0}(이)가 {1}(을)를 {2}(은)는 좋아요", "민호", "칼", "루비"),
        "민호가 칼을 루비는 좋아요");
    EXPECT_EQ(Gravewick::FormatLocaleText("{0}가(이) {0}를(을) {0}와(과) {0}(과)와", "별"),
              "별이 별을 별과 별과");
    EXPECT_EQ(Gravewick::FormatLocaleText("{0}(이)에요 / {1}(이)에요", "간호사", "낚시꾼"),
              "간호사예요 / 낚시꾼이에요");
    EXPECT_EQ(Gravewick::FormatLocaleText("{0}(이)라고 {0}(이)랑 {0}아(야)", "수아"),
              "수아라고 수아랑 수아야");
    EXPECT_EQ(Gravewick::FormatLocaleText("{0} 칼 {1}자루(으)로", "루비", 8), "루비 칼 8자루로");
    // A particle after a value not yet filled in stays as written; other texts pass untouched.
    EXPECT_EQ(Gravewick::ChooseParticles("{0}(으)로 클리어하기"), "{0}(으)로 클리어하기");
    EXPECT_EQ(Gravewick::ChooseParticles("Clear (twice) as the {0}"), "Clear (twice) as the {0}");
    EXPECT_EQ(Gravewick::ChooseParticles("使用{0}通关"), "使用{0}通关");
    EXPECT_THROW(Gravewick::FormatLocaleText("{1}(으)로", "칼"), engine::FormatError);
}

}  // namespace
