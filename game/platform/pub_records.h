#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// The records that cross the publisher SDK's bridge: a flexible key-value object with typed properties of its own,
/// and its mapping to and from a compact JSON object text. Keys are compared without regard to letter case; every
/// value reaches the SDK as text.
namespace velk {

class PubParam;

/// A typed property of a record, as the JSON mapping sees it. Records declare theirs in order.
struct PubProperty {
    enum class Kind { Text, Int, Record };

    std::string_view name;
    Kind kind = Kind::Text;
    std::optional<std::string>* text = nullptr;  // Text
    int* number = nullptr;                       // Int
    // Record: the value's JSON text, none when null; and filling a new value from a JSON text.
    std::function<std::optional<std::string>()> recordJson;
    std::function<void(std::string_view json)> fillRecord;
};

/// What the object map holds: a nested record or a list.
using PubObject = std::variant<std::shared_ptr<PubParam>, std::vector<std::string>, std::vector<int>,
                               std::vector<double>, std::vector<bool>, std::vector<std::shared_ptr<PubParam>>>;

class PubEntity {
public:
    virtual ~PubEntity() = default;

    /// A null value removes the key.
    PubEntity& put(std::string_view key, std::optional<std::string> value);
    PubEntity& putObj(std::string_view key, std::optional<PubObject> value);

    /// The text map first, then the properties (an exact name wins even when null, then a name in any letter case
    /// that is set), then the object map; none when nothing holds the key.
    std::optional<std::string> get(std::string_view key);

    /// Parsed from `get`; the fallback when missing or unparsable. A flag is true for "true" in any case or "1".
    template <class T>
    T get(std::string_view key, T fallback);

    std::string toJson();
    /// Reads a JSON object into the record; anything else changes nothing.
    virtual void fromJson(std::string_view json);

    const std::vector<std::pair<std::string, std::string>>& getDictionary() const { return texts; }
    const std::vector<std::pair<std::string, PubObject>>& getDictionaryObj() const { return objects; }

protected:
    /// The record's own properties, in their declared order.
    virtual std::vector<PubProperty> Properties() { return {}; }

private:
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<std::pair<std::string, PubObject>> objects;
};

/// A JSON array of each element's text, unquoted: records give their JSON objects, numbers their digits.
std::string listToString(const PubObject& list);

/// A parameter or answer record. A text that is no JSON object is kept whole under "_result_".
class PubParam : public PubEntity {
public:
    PubParam() = default;
    explicit PubParam(std::string_view json) { fromJson(json); }

    void fromJson(std::string_view json) override;
    void putResult(std::string_view text) { put("_result_", std::string(text)); }
};

/// One answer of the SDK.
class PubResult : public PubParam {
public:
    PubResult() = default;
    explicit PubResult(std::string_view json) { fromJson(json); }

    int code = 0;
    std::optional<std::string> msg;
    std::shared_ptr<PubParam> data;

protected:
    std::vector<PubProperty> Properties() override;
};

/// The SDK's account.
class PubUser : public PubParam {
public:
    PubUser() = default;
    explicit PubUser(std::string_view json) { fromJson(json); }

    bool IsAvail() const { return uid && !uid->empty(); }

    std::optional<std::string> uid;
    std::optional<std::string> name;

protected:
    std::vector<PubProperty> Properties() override;
};

/// The player's role, as the SDK's role logs and its payment see it.
class PubRole : public PubParam {
public:
    PubRole() = default;
    explicit PubRole(std::string_view json) { fromJson(json); }

    std::optional<std::string> roleId;
    std::optional<std::string> roleName;
    std::optional<std::string> roleLevel;
    std::optional<std::string> serverId;
    std::optional<std::string> serverName;

protected:
    std::vector<PubProperty> Properties() override;
};

/// The backend's answer to the channel login check.
class OauthInfo : public PubParam {
public:
    OauthInfo() = default;
    explicit OauthInfo(std::string_view json) { fromJson(json); }

    bool isOauthSucc() const { return code == 1 && content && content->IsAvail(); }

    int code = 0;
    std::optional<std::string> msg;
    std::shared_ptr<PubUser> content;

protected:
    std::vector<PubProperty> Properties() override;
};

/// What the SDK's payment is asked to charge.
class ProductInfo : public PubParam {
public:
    ProductInfo() = default;
    explicit ProductInfo(std::string_view json) { fromJson(json); }

    std::optional<std::string> price;
    std::optional<std::string> productId;
    std::optional<std::string> productName;
    std::optional<std::string> productDesc;
    std::optional<std::string> productCount;
    std::optional<std::string> rate;
    std::optional<std::string> coinName;
    std::optional<std::string> uid;
    std::optional<std::string> serverId;
    std::optional<std::string> roleId;
    std::optional<std::string> roleName;
    std::optional<std::string> roleLevel;
    std::optional<std::string> callbackInfo;

protected:
    std::vector<PubProperty> Properties() override;
};

/// The SDK's state codes, which answers compare their code with.
namespace LoginStateCode {
inline constexpr int LOGIN_SUCC = 1;
inline constexpr int LOGIN_FAIL = -1;
inline constexpr int LOGIN_CANCEL = -2;
inline constexpr int SWITCH_SUCC = 3;
inline constexpr int SWITCH_FAIL = 4;
inline constexpr int LOGOUT_SUCC = 5;
inline constexpr int LOGOUT_FAIL = 6;
}  // namespace LoginStateCode

namespace UpdateStateCode {
inline constexpr int NO_UPDATE = 1;
inline constexpr int UPDATE_FAIL = -1;
inline constexpr int SHOW_NORMAL_UPDATE = 3;
inline constexpr int SHOW_FORCE_UPDATE = 4;
inline constexpr int START_NORMAL_UPDATE = 5;
inline constexpr int START_FORCE_UPDATE = 6;
inline constexpr int CANCEL_NORMAL_UPDATE = 7;
inline constexpr int CANCEL_FORCE_UPDATE = 8;
inline constexpr int DOWNLOAD_FAIL = -6;
inline constexpr int DOWNLOAD_RETRY = 9;
inline constexpr int DOWNLOAD_SUCC = 10;
inline constexpr int DOWNLOAD_SUCC_BUT_VERIFY_FAIL = -7;
}  // namespace UpdateStateCode

template <>
std::string PubEntity::get(std::string_view key, std::string fallback);
template <>
int PubEntity::get(std::string_view key, int fallback);
template <>
double PubEntity::get(std::string_view key, double fallback);
template <>
bool PubEntity::get(std::string_view key, bool fallback);

}  // namespace velk
