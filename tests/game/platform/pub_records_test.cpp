/*
 * Checks the JSON records that travel to and from the publisher SDK. Each test builds a record
 * from JSON text or fills one by hand, reads it back through its typed properties and through get,
 * and in most cases writes it out with toJson. Keys that match no property are kept in a text map
 * or an object map, and get looks in the properties and both maps. Output is compared as parsed
 * JSON where key order is left open and as exact text where the order counts.
 */
#include "game/platform/pub_records.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/json.h"

namespace velk {
namespace {

/// The same JSON object, whatever the order of its keys.
MATCHER_P(SameJson, expected, "") { return engine::ParseJson(arg) == engine::ParseJson(std::string_view(expected)); }

TEST(PubRecordsTest, AnAnswerReadsItsCodeMessageAndDataAndWritesThemBack) {
    // The round trip swaps two types: code arrives as the text "1" and is written as the number 1,
    // because its property is an int, while uid arrives as the number 7 and is written as the text
    // "7", because loose scalars are kept as text.
    PubResult result(R"({"code":"1","msg":"fine","data":{"uid":7},"_id_":"638_1000001"})");
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.msg, "fine");
    ASSERT_TRUE(result.data);
    EXPECT_EQ(result.data->get("uid"), "7");
    EXPECT_EQ(result.get("_id_"), "638_1000001");
    EXPECT_EQ(result.get("CODE"), "1");
    EXPECT_THAT(result.toJson(), SameJson(R"({"code":1,"msg":"fine","data":{"uid":"7"},"_id_":"638_1000001"})"));

    // Numbers that do not read as one become 0; a text data becomes a record holding it.
    PubResult odd(R"({"code":"x","data":"plain"})");
    EXPECT_EQ(odd.code, 0);
    ASSERT_TRUE(odd.data);
    EXPECT_EQ(odd.data->get("_result_"), "plain");
    // With no data key the pointer stays null, so callers must test it before reading through it.
    EXPECT_FALSE(PubResult("{}").data);
}

TEST(PubRecordsTest, PropertiesMatchKeysInAnyLetterCaseAndWriteTheirOwnName) {
    PubUser user(R"({"UID":"42","Name":"Ada","extra":true})");
    EXPECT_EQ(user.uid, "42");
    EXPECT_EQ(user.name, "Ada");
    EXPECT_TRUE(user.IsAvail());
    // A JSON true is kept as the capitalised text "True", so it goes out again as a string and not
    // as a boolean.
    EXPECT_THAT(user.toJson(), SameJson(R"({"uid":"42","name":"Ada","extra":"True"})"));
    // A uid that is present but empty does not make the user available.
    EXPECT_FALSE(PubUser(R"({"uid":""})").IsAvail());

    // A null property writes no key; an empty record an empty object.
    PubRole role;
    role.roleId = "42-v1";
    EXPECT_EQ(role.toJson(), R"({"roleId":"42-v1"})");
    EXPECT_EQ(PubParam().toJson(), "{}");
    EXPECT_EQ(role.get("roleName"), std::nullopt);
    EXPECT_EQ(role.get("ROLEID"), "42-v1");
}

TEST(PubRecordsTest, ValuesWithoutAPropertyGoToTheTextOrObjectMap) {
    // A list of whole numbers is kept as ints, and one fraction makes the whole list doubles:
    // [1.5,2] becomes {1.5, 2.0}. The empty list and the null leave no entry.
    PubParam param(R"({"n":5,"f":2.5,"b":true,"ints":[1,2],"doubles":[1.5,2],"none":[],"nested":{"k":"v"},)"
                   R"("names":["a","b"],"gone":null})");
    EXPECT_EQ(param.get("n"), "5");
    EXPECT_EQ(param.get("f"), "2.5");
    EXPECT_EQ(param.get("b"), "True");
    EXPECT_EQ(param.get<int>("n", -1), 5);
    EXPECT_EQ(param.get<double>("f", 0), 2.5);
    EXPECT_TRUE(param.get<bool>("b", false));
    // The text "2.5" read as an int gives 2 and not the fallback. The fallback is for a missing
    // key or, as with names below, for a value that is no single number.
    EXPECT_EQ(param.get<int>("f", -1), 2);
    EXPECT_EQ(param.get<int>("absent", -1), -1);
    EXPECT_EQ(param.get<int>("names", -1), -1);
    EXPECT_EQ(param.get<std::string>("absent", "x"), "x");

    const auto& objects = param.getDictionaryObj();
    // The four are ints, doubles, nested and names. The indexes below rely on the map keeping the
    // order of the JSON text.
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(std::get<std::vector<int>>(objects[0].second), (std::vector<int>{1, 2}));
    EXPECT_EQ(std::get<std::vector<double>>(objects[1].second), (std::vector<double>{1.5, 2}));
    EXPECT_EQ(param.get("none"), std::nullopt);
    EXPECT_EQ(param.get("gone"), std::nullopt);
    EXPECT_EQ(param.get("ints"), "[1,2]");
    // Here get joins the texts without quotes, so its result is not JSON that can be parsed again,
    // while toJson below writes the quoted form.
    EXPECT_EQ(param.get("names"), "[a,b]");
    EXPECT_EQ(param.get("nested"), R"({"k":"v"})");
    EXPECT_THAT(param.toJson(), SameJson(R"({"n":"5","f":"2.5","b":"True","ints":[1,2],"doubles":[1.5,2.0],)"
                                         R"("nested":{"k":"v"},"names":["a","b"]})"));
}

TEST(PubRecordsTest, TextThatIsNoObjectIsKeptWholeAndPutRemovesWithNull) {
    // Text that is not an object, even a valid JSON list, is stored unparsed under "_result_".
    PubParam plain("ok");
    EXPECT_EQ(plain.get("_result_"), "ok");
    PubParam list("[1,2]");
    EXPECT_EQ(list.get("_result_"), "[1,2]");
    EXPECT_EQ(PubParam("").toJson(), "{}");
    // An object that breaks off is dropped, unlike plain text: nothing is stored under "_result_".
    EXPECT_EQ(PubParam("{broken").toJson(), "{}");

    PubParam param;
    param.put("Token", "abc");
    EXPECT_EQ(param.get("token"), "abc");
    // The key is matched in any letter case, so this overwrites the entry made as "Token" and the
    // map stays at one entry.
    param.put("TOKEN", "def");
    EXPECT_EQ(param.getDictionary().size(), 1u);
    EXPECT_EQ(param.get("token"), "def");
    param.put("token", std::nullopt);
    EXPECT_EQ(param.get("Token"), std::nullopt);
    EXPECT_EQ(param.toJson(), "{}");
}

TEST(PubRecordsTest, TheLoginCheckAnswerIsAcceptedOnlyWithCodeOneAndAUser) {
    struct Case {
        std::string_view answer;
        bool accepted;
    };
    // Acceptance needs a code of 1, as number or text, together with a content whose uid is not
    // empty. The last two answers are no objects, so they give no content at all.
    const Case cases[] = {
        {R"({"code":1,"msg":"ok","content":{"uid":"u1","name":"Bea"},"secret":"s"})", true},
        {R"({"code":"1","content":{"uid":"u1"}})", true},
        {R"({"code":1,"msg":"ok","content":{"uid":"","name":"Bea"}})", false},
        {R"({"code":1,"msg":"ok"})", false},
        {R"({"code":0,"msg":"the credential does not match"})", false},
        {R"({"code":2,"content":{"uid":"u1"}})", false},
        {"error", false},
        {"", false},
    };
    for (const Case& c : cases) {
        OauthInfo info(c.answer);
        EXPECT_EQ(info.isOauthSucc(), c.accepted) << c.answer;
    }
    OauthInfo accepted(cases[0].answer);
    EXPECT_EQ(accepted.content->name, "Bea");
    EXPECT_EQ(accepted.get("secret"), "s");
}

TEST(PubRecordsTest, AProductWritesItsSetFieldsInOrder) {
    ProductInfo product;
    product.price = "0.99";
    product.productId = "gold_1";
    product.uid = "chn@u1";
    product.put("note", "simulated");
    // Exact text on purpose: the properties come first, and the key added by put follows them.
    EXPECT_EQ(product.toJson(), R"({"price":"0.99","productId":"gold_1","uid":"chn@u1","note":"simulated"})");
    ProductInfo read(product.toJson());
    EXPECT_EQ(read.productId, "gold_1");
    EXPECT_EQ(read.get("note"), "simulated");
}

}  // namespace
}  // namespace velk
