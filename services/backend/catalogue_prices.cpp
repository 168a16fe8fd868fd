// The login's price list from the catalogue files and the economy's fixed numbers.

#include <cctype>
#include <chrono>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/base/yaml.h"
#include "services/backend/holdings.h"
#include "services/backend/price_list.h"

namespace services {
namespace {

// ReadFixed turns the rows into the members exchangeSpec0 to exchangeSpec5, so a list of another
// length is a fault.
constexpr int kExchangeRows = 6;
constexpr int kMaxDays = 3650;
// Turns a time in seconds into whole days since 1970, the unit that firstSeasonDay is kept in.
constexpr std::int64_t kDaySeconds = 86400;

/// A catalogue list, the member prefix of its rows and how a row's prices are written and charged.
struct Kind {
    std::string_view list;
    std::string_view prefix;
    // Returns the text that the login sends for the row and fills price with the numbers that the
    // backend works with, so both come from one reading. Naming struct Reader here also declares
    // it ahead of its definition below.
    std::string (*entry)(struct Reader&, const engine::Value& row, std::size_t number, RowPrice& price);
};

// Holds the content folder and one flag for the whole reading. A fault is logged and clears ok
// while the reading goes on, usually with 0 in place of the bad number, so one run can report many
// mistakes. ReadPriceList refuses the list at the end if ok was lost.
struct Reader {
    std::filesystem::path content;
    bool ok = true;

    void Fault(const engine::Value& value, std::string_view where, std::string_view what) {
        // The caller's words serve as the place for a value that carries none of its own.
        engine::LogError("prices: {}: {}", value.where().empty() ? std::string(where) : value.where(), what);
        ok = false;
    }

    std::int64_t Whole(const engine::Value& value, std::string_view where, std::string_view what) {
        // The upper limit lets callers cast the result to int without loss: 2147483647 passes, one
        // more is a fault and reads as 0.
        if (!value.isInteger() || value.AsInt64() < 0 || value.AsInt64() > INT32_MAX) {
            Fault(value, where, fmt::format("{} must be a whole number of at least 0", what));
            return 0;
        }
        return value.AsInt64();
    }

    /// Absent is 0.
    std::int64_t Amount(const engine::Value& row, std::string_view field, std::string_view where) {
        return row[field].isNull() ? 0 : Whole(row[field], where, field);
    }

    // Names are relative to the content folder and carry their extension. A file that is missing
    // or whose root is no table spoils the whole price list, so callers for whom a file is
    // optional test first that it exists.
    std::optional<engine::Value> File(const std::filesystem::path& name) {
        std::optional<engine::Value> root = engine::ReadYamlFile(content / name);
        if (!root || !root->isTable()) {
            engine::LogError("prices: {} is missing or holds no table", (content / name).string());
            ok = false;
            return std::nullopt;
        }
        return root;
    }
};

// Weapon 3 at 500 silver reads "3;500;0;0;0;0;0", and at 20 keys without silver "3;0;20;0;0;0;0".
// The level and the melee mark stay in price and are not part of the text.
std::string WeaponEntry(Reader& reader, const engine::Value& row, std::size_t n, RowPrice& price) {
    std::string where = fmt::format("weapon {}", n);
    price.silver = reader.Amount(row, "price", where);
    price.keys = reader.Amount(row, "needKeyCount", where);
    price.needLevel = reader.Amount(row, "needLevel", where);
    price.melee = row["weaponGroup"].ToString() == "melee";
    // Seven fields, or the client reads no price; field 2 exactly "0" marks a silver price, any other a key price.
    return fmt::format("{};{};{};0;0;0;0", n, price.silver, price.keys);
}

// Item 7 at 300 silver and no gold reads "7;300;0"; the level it needs is kept in price alone.
std::string ItemEntry(Reader& reader, const engine::Value& row, std::size_t n, RowPrice& price) {
    std::string where = fmt::format("item {}", n);
    price.silver = reader.Amount(row, "price", where);
    price.gold = reader.Amount(row, "goldPrice", where);
    price.needLevel = reader.Amount(row, "needLevel", where);
    return fmt::format("{};{};{}", n, price.silver, price.gold);
}

/// Tariffs 0 to 2 rent the item for 1, 7 and 30 days at the descriptor's term prices, tariff 3 is the single price,
/// all in gold; the battle-pass tariff stays unpriced until the catalogue's rows can hold it.
std::string SpecialItemEntry(Reader& reader, const engine::Value& row, std::size_t n, RowPrice& price) {
    std::string where = fmt::format("special item {}", n);
    price.termGold = {reader.Amount(row, "goldPrice1", where), reader.Amount(row, "goldPrice7", where),
                      reader.Amount(row, "goldPrice30", where)};
    price.gold = reader.Amount(row, "goldPrice", where);
    price.passGold = reader.Amount(row, "bpPrice", where);
    // An unpriced term is a bare 0 while a priced one carries a star: item 4 with terms 10, 50 and
    // 0 and a single price of 300 reads "4;*10;*50;0;*300". The single price keeps its star even
    // at 0.
    auto gold = [](std::int64_t amount) { return amount > 0 ? fmt::format("*{}", amount) : std::string("0"); };
    std::string entry = fmt::format("{};{};{};{};*{}", n, gold(price.termGold[0]), gold(price.termGold[1]),
                                    gold(price.termGold[2]), price.gold);
    // The battle pass has a price of its own, the fifth tariff.
    return price.passGold > 0 ? fmt::format("{};*{}", entry, price.passGold) : entry;
}

// Silver is the one price read for clothes; the two fields after it are fixed at 0.
std::string ClothesEntry(Reader& reader, const engine::Value& row, std::size_t n, RowPrice& price) {
    price.silver = reader.Amount(row, "price", fmt::format("clothes {}", n));
    return fmt::format("{};{};0;0", n, price.silver);
}

/// Rubies before keys, as the client ranks a skin's prices.
std::string SkinEntry(Reader& reader, const engine::Value& row, std::size_t n, RowPrice& price) {
    std::string where = fmt::format("skin {}", n);
    std::int64_t rubies = reader.Amount(row, "needRubyCount", where);
    std::int64_t keys = reader.Amount(row, "needKeyCount", where);
    price.silver = reader.Amount(row, "price", where);
    // Rubies and keys share one field, so a row with 5 rubies and 40 keys costs 5, and the keys
    // count only where the rubies are 0.
    price.gold = rubies > 0 ? rubies : keys;
    return fmt::format("{};{};{};0", n, price.silver, price.gold);
}

// Unlike the other kinds, the text leaves out the number n: prices of 120 and 300 read "120;300".
// A weapon that is not written as a number becomes -1.
std::string WeaponSkinEntry(Reader& reader, const engine::Value& row, std::size_t n, RowPrice& price) {
    std::string where = fmt::format("weapon skin {}", n);
    price.gold = reader.Amount(row, "basePrice", where);
    price.stattrackGold = reader.Amount(row, "stattrackPrice", where);
    price.weapon = row["weapon"].isInteger() ? static_cast<int>(row["weapon"].AsInt64()) : -1;
    return fmt::format("{};{}", price.gold, price.stattrackGold);
}

// The position in this table is also the index into the running counts in ReadCatalogues. The
// prefix joined to a row's number is the key that PriceList::Find looks up: "item" and 12 give
// "item12".
constexpr Kind kKinds[] = {
    {"weaponTable", "weapon", WeaponEntry},
    {"itemDesc", "item", ItemEntry},
    {"specItemDesc", "specitem", SpecialItemEntry},
    {"dressItems", "clothes", ClothesEntry},
    {"skins", "skin", SkinEntry},
    {"weaponSkins", "wskin", WeaponSkinEntry},
};

/// A row as it stands, the file that a name names, or, for `use:`, that file with the row's other fields over it.
std::optional<engine::Value> Row(Reader& reader, const engine::Value& entry) {
    if (entry.isText()) return reader.File(entry.AsText() + ".yaml");
    if (!entry["use"].isText()) return entry;
    std::optional<engine::Value> row = reader.File(entry["use"].AsText() + ".yaml");
    // File has already logged the fault, so the caller only has to skip the row.
    if (!row) return std::nullopt;
    // The row's own fields win: a file with a price of 100 under a row with a price of 80 gives
    // 80, and fields that the row leaves out stay as the file has them. The use field itself is
    // not carried over.
    for (const auto& [key, value] : entry.AsTable()) {
        if (key.ToString() != "use") row->EditTable().Set(key, value);
    }
    return row;
}

/// The entries of a list in one catalogue file; the weapons are the rows of the weapon table that the file names.
engine::Value Entries(Reader& reader, const engine::Value& file, const Kind& kind) {
    if (kind.list != "weaponTable") return file[kind.list];
    // A catalogue file without a weapon table is normal and adds no weapons; one that names a
    // table which cannot be read is a fault.
    if (file[kind.list].isNull()) return {};
    std::optional<engine::Value> table = reader.File(file[kind.list].ToString() + ".yaml");
    return table ? (*table)["rows"] : engine::Value();
}

/// A name of an enumeration as the catalogues write it, or a number; `fallback` for anything else.
int EnumValue(const engine::Value& value, std::initializer_list<std::pair<std::string_view, int>> names, int fallback) {
    // A number passes through unchecked, even one that none of the names stands for. Users of the
    // result must test its range themselves, as CanFill and CaseTables::Contents do for rarities.
    if (value.isInteger()) return static_cast<int>(value.AsInt64());
    std::string text = engine::ToLower(value.ToString());
    for (auto [name, number] : names) {
        if (engine::ToLower(name) == text) return number;
    }
    return fallback;
}

// The names leave 6 to 8 unused and put secret at 9, the highest index that an array of kRarities
// entries takes. An unknown name counts as 0, the lowest named rarity.
int Rarity(const engine::Value& value) {
    return EnumValue(
        value,
        {{"standart", 0}, {"uncommon", 1}, {"rare", 2}, {"epic", 3}, {"legendary", 4}, {"mythic", 5}, {"secret", 9}},
        0);
}

// 0 stands for no collection, which is also what an unknown name gives. A skin with 0 can enter
// CaseTables::Contents only through its pass set.
int Collection(const engine::Value& value) {
    return EnumValue(value,
                     {{"FirstCollection", 1},
                      {"SecondCollection", 2},
                      {"ResonCollection", 3},
                      {"EagleCollection", 4},
                      {"ScullCollection", 5},
                      {"FreeCollection", 6},
                      {"ToysCollection", 7},
                      {"PrismCollection", 8},
                      {"GauntletCollection", 9},
                      {"SpeedCollection", 10}},
                     0);
}

int PassSet(const engine::Value& value) { return EnumValue(value, {{"season0", 1}, {"breloqueBp", 2}}, 0); }

/// The kind of case, by its drop chances, that a video gives every few hours.
constexpr int kFreeCase = 4;

/// A case's row: what it holds, which chances apply and what it costs.
void ReadCaseRow(Reader& reader, const engine::Value& row, int item, PriceList& prices) {
    std::string where = fmt::format("item {}", item);
    CaseRow box{
        .collection = Collection(row["marketCaseType"]),
        .passSet = PassSet(row["bpCaseType"]),
        .fill = static_cast<CaseFill>(EnumValue(row["FillType"], {{"Simple", 1}, {"Gold", 2}, {"All", -1}}, 1)),
        .chances = static_cast<int>(reader.Amount(row, "PriceCaseType", where)),
        .caseType = EnumValue(row["caseType"],
                              {{"none", 0},
                               {"legacyCase", 1},
                               {"weaponRentBox", 8},
                               {"standartBox", 18},
                               {"legendaryBox", 19},
                               {"marketCase", 20}},
                              0),
        .silver = reader.Amount(row, "price", where),
        .gold = reader.Amount(row, "GoldPrice", where),
        .keys = reader.Amount(row, "needKeyCount", where),
    };
    // Runs before the prices of a free case are cleared, so that a free case with both is reported
    // too. PayForCase tests gold first and would pass over the silver of such a row.
    if (box.silver > 0 && box.gold > 0) reader.Fault(row, where, "a case has a silver or a gold price, not both");
    if (box.chances == kFreeCase) {
        // Its price only orders the Cases page: the free case comes for a video on its own clock, and is never sold.
        box.silver = box.gold = box.keys = 0;
        // ReadCatalogues has stored this row just before, so its prices are taken out of the
        // backend's rows here. The text in members was written earlier and keeps the price that
        // orders the page. Storing the row after this call would bring the price back.
        RowPrice& sold = prices.rows[fmt::format("item{}", item)];
        sold.silver = sold.gold = sold.keys = 0;
    }
    for (const engine::Value& record : row["records"].AsArray()) {
        // An unknown name ends as -1 and is refused at once. A kind written as an unlisted number
        // gets through here and is caught later by CheckBoxes, since CanFill accepts no such kind.
        int kind = EnumValue(record["type"],
                             {{"money", 0}, {"skin", 8}, {"dress", 9}, {"key", 10}, {"weaponUpgradeSkin", 60}}, -1);
        if (kind < 0) {
            reader.Fault(record, where, "a box gives silver, keys, weapon skins, character skins or clothes");
            continue;
        }
        // A line without probMul weighs 1, so beside a single line of weight 3 it holds one part
        // in four. A weight of 0 or below is stored as it is, and CanFill then rejects the line.
        box.records.push_back({.kind = static_cast<BoxPrize>(kind),
                               .rarity = Rarity(record["rare"]),
                               .weight = record.Has("probMul") ? static_cast<int>(record["probMul"].AsInt64()) : 1});
    }
    prices.caseTables.cases[item] = box;
}

/// A plain skin that cases and crafting may hand out; modifications and hidden rows are not.
void ReadCaseSkin(const engine::Value& row, int id, PriceList& prices) {
    // A row without a group counts as a plain skin. The id is the row's place among the weapon
    // skins, the same number that its "wskin" member carries.
    std::string group = row["group"].isNull() ? "skin" : engine::ToLower(row["group"].ToString());
    if (group != "skin" || row["hidden"].AsBool()) return;
    prices.caseTables.skins.push_back({.id = id,
                                       .rarity = Rarity(row["rareType"]),
                                       .collection = Collection(row["marketCaseType"]),
                                       .passSet = PassSet(row["bpCaseType"])});
}

/// The drop chances of each kind of case, in the order of the kinds.
void ReadCaseChances(Reader& reader, const engine::Value& service, PriceList& prices) {
    const engine::Value& name = service["components"]["InventoryScript"]["rareCaseConfig"];
    // Without a chance config the drop tables stay empty, and DrawCaseSkin then draws nothing.
    if (!name.isText()) return;
    std::optional<engine::Value> file = reader.File(name.AsText() + ".yaml");
    if (!file) return;
    // The order carries the meaning: a case's PriceCaseType is the index into this list, so
    // freeCase must stay at 4 to agree with kFreeCase. Moving a name would give cases the chances
    // of another table.
    constexpr std::string_view kTables[] = {
        "keyCase", "rubyCase", "breloqueCase", "battlepassCase", "freeCase", "battlepassBreloqueCase", "glovesCase"};
    for (int kind = 0; kind < std::ssize(kTables); ++kind) {
        // Rarities without an entry keep a share of 0 and are not drawn. A second entry for the
        // same rarity replaces the first.
        RarityChances chances{};
        for (const engine::Value& entry : (*file)[kTables[kind]].AsArray()) {
            int rarity = Rarity(entry["rareType"]);
            double share = entry["rarePersent"].AsDouble();
            // The share is tested as a negated comparison so that a value that is not a number
            // fails too.
            if (rarity < 0 || rarity >= kRarities || !(share >= 0)) {
                reader.Fault(entry, kTables[kind], "a chance needs a rarity and a share of at least 0");
                continue;
            }
            chances[rarity] = share;
        }
        prices.caseTables.dropChances[kind] = chances;
    }
}

/// The key item is the first of type keys.
void ReadItemRules(Reader& reader, const engine::Value& row, int item, PriceList& prices) {
    // Key items after the first leave keyItem alone. Its number is what key lines in boxes, key
    // prices of cases and the key packs refer to, so it depends on the order of the catalogues.
    if (prices.keyItem < 0 && row["itemType"].ToString() == "keys") prices.keyItem = item;
    std::string type = row["type"].ToString();
    // Both types go into one table; DrawPrizes tells a box from a case by whether any records were
    // read.
    if (type == "CaseDescObj" || type == "BoxDescObj") ReadCaseRow(reader, row, item, prices);
    if (row["type"].ToString() == "ExpCardObj") {
        prices.experienceCards[item] = static_cast<int>(reader.Amount(row, "ExpAmount", fmt::format("item {}", item)));
    }
}

/// Avatars and titles share one list, whose place is an item's id.
void ReadProfileItems(Reader& reader, const engine::Value& file, int& count, PriceList& prices) {
    for (const engine::Value& entry : file["avatars"].AsArray()) {
        std::optional<engine::Value> row = Row(reader, entry);
        // The id is used up before the hidden test, so hiding the second of three entries still
        // leaves the third with id 2. The count belongs to the caller and runs on through the
        // files.
        int id = count++;
        if (!row || (*row)["hide"].AsBool()) continue;
        prices.profileItems[id] = {.title = (*row)["type"].ToString() == "TitulObj",
                                   .free = (*row)["free"].AsBool(),
                                   .skin = (*row)["addictedSkin"].isNull() ? -1 : (*row)["addictedSkin"].AsInt()};
    }
}

/// The rows of each list, appended in the order of the files as the item catalogue does.
void ReadCatalogues(Reader& reader, PriceList& prices) {
    std::optional<engine::Value> service = reader.File("templates/services/inventory.yaml");
    if (!service) return;
    const engine::Value& files = (*service)["components"]["InventoryScript"]["catalogues"];
    if (!files.isArray()) reader.Fault(files, "templates/services/inventory.yaml", "it names no catalogues");
    prices.needLevelPrice = reader.Amount((*service)["components"]["InventoryScript"], "needLevelPrice",
                                          "templates/services/inventory.yaml");
    ReadCaseChances(reader, *service, prices);
    // Running numbers, one for each kind, shared by the catalogue files: after a file with 40
    // items, the next file's first item is number 40. Reordering the files or inserting a row
    // therefore renumbers what follows.
    std::size_t counts[std::size(kKinds)] = {};
    int profileItems = 0;
    int characters = 0;
    std::map<std::string, int, std::less<>> skinByFile;
    for (const engine::Value& name : files.AsArray()) {
        std::optional<engine::Value> file = reader.File(name.ToString() + ".yaml");
        if (!file) continue;
        ReadProfileItems(reader, *file, profileItems, prices);
        for (std::size_t k = 0; k < std::size(kKinds); ++k) {
            engine::Value entries = Entries(reader, *file, kKinds[k]);
            for (const engine::Value& entry : entries.AsArray()) {
                std::optional<engine::Value> row = Row(reader, entry);
                // Counted even if the row cannot be read or is hidden, so that the rows after it
                // keep their numbers.
                std::size_t n = counts[k]++;
                // Filled before the hidden test, so a character can still be matched to a hidden
                // skin. An inline row or a use row has no file name of its own here and is not
                // entered.
                if (kKinds[k].list == "skins" && entry.isText()) skinByFile[entry.AsText()] = static_cast<int>(n);
                if (!row) continue;
                bool hidden = (*row)["hidden"].AsBool();
                // A hidden weapon skin is kept aside: the store's catalogue prices those that the black market sells.
                if (hidden && kKinds[k].list != "weaponSkins") continue;
                std::string member = fmt::format("{}{}", kKinds[k].prefix, n);
                RowPrice price;
                price.needLevel = static_cast<int>(reader.Amount(*row, "needLevel", member));
                std::string text = kKinds[k].entry(reader, *row, n, price);
                if (hidden) {
                    // Kept out of rows, so Find does not return it, and the loop moves on before
                    // ReadCaseSkin, so no case or craft gives it.
                    prices.hiddenSkins[static_cast<int>(n)] = {price, std::move(text)};
                    continue;
                }
                prices.members.Set(member, engine::Value(std::move(text)));
                prices.rows[member] = price;
                if (kKinds[k].list == "itemDesc") ReadItemRules(reader, *row, static_cast<int>(n), prices);
                if (kKinds[k].list == "weaponSkins") ReadCaseSkin(*row, static_cast<int>(n), prices);
                if (kKinds[k].list == "skins" || kKinds[k].list == "dressItems") {
                    // These feed DrawOutfit and the outfit lines of boxes. The id is the number
                    // within its own kind, so skin 5 and clothes 5 both exist and only the letter
                    // tells them apart.
                    prices.caseTables.outfits.push_back({.letter = kKinds[k].list == "skins" ? 'k' : 'c',
                                                         .id = static_cast<int>(n),
                                                         .rarity = Rarity((*row)["rareType"])});
                }
            }
        }
        // A character names its skins by their files, which the skin list of some catalogue holds.
        for (const engine::Value& character : (*file)["chars"].AsArray()) {
            for (const engine::Value& skin : character["skins"].AsArray()) {
                // The lookup covers the catalogues read so far, this one included, so a
                // character's catalogue must not come before the one that lists its skins. A name
                // that is not found is passed over without a fault.
                auto found = skinByFile.find(skin.ToString());
                if (found != skinByFile.end()) prices.skinCharacter[found->second] = characters;
            }
            // Characters are numbered across the files too, whether or not their skins were found.
            ++characters;
        }
    }
}

/// "MM/dd/yyyy HH:mm:ss" in UTC, the client's invariant date form.
std::string DateText(std::chrono::sys_days day) {
    // Splits the day count into calendar parts. The time is fixed at midnight because seasons
    // begin on whole days.
    std::chrono::year_month_day date{day};
    return fmt::format("{:02}/{:02}/{:04} 00:00:00", static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day()), static_cast<int>(date.year()));
}

std::optional<std::chrono::sys_days> ParseDate(std::string_view text) {
    std::vector<std::string> parts = engine::Split(text, '-');
    if (parts.size() != 3) return std::nullopt;
    std::optional<int> year = engine::ParseInt(parts[0]), month = engine::ParseInt(parts[1]),
                       day = engine::ParseInt(parts[2]);
    // Month and day are tested before the casts, since a negative number would turn into a large
    // unsigned one. The ok test below then refuses days that a month lacks, such as 30 February.
    if (!year || !month || !day || *month < 1 || *day < 1) return std::nullopt;
    std::chrono::year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                                     std::chrono::day(static_cast<unsigned>(*day))};
    if (!date.ok()) return std::nullopt;
    return std::chrono::sys_days(date);
}

void ReadBattlePass(Reader& reader, const engine::Value& pass, PriceList& prices) {
    std::optional<std::chrono::sys_days> first = ParseDate(pass["firstSeasonStart"].ToString());
    if (!first) reader.Fault(pass["firstSeasonStart"], "battlePass", "firstSeasonStart must be a date yyyy-mm-dd");
    std::int64_t days = reader.Amount(pass, "seasonDays", "battlePass");
    if (days < 1 || days > kMaxDays) reader.Fault(pass["seasonDays"], "battlePass", "seasonDays must be 1 to 3650");
    // Leaves only after both values were looked at, so that a bad date and a bad length are
    // reported in the same run.
    if (!first || days < 1 || days > kMaxDays) return;
    // Kept as days since 1970, so that MembersAt and SeasonAt can find a season by plain integer
    // division.
    prices.firstSeasonDay = first->time_since_epoch().count();
    prices.seasonDays = days;
    prices.members.Set("nextBP", engine::Value(""));  // written at each login
    prices.members.Set("daysBP", engine::Value(days));
}

/// Each row's two fields as "a:b", joined by ";".
std::string Rows(Reader& reader, const engine::Value& rows, std::string_view a, std::string_view b,
                 std::string_view where) {
    if (!rows.isArray()) reader.Fault(rows, where, "expected a list");
    std::vector<std::string> fields;
    for (const engine::Value& row : rows.AsArray()) {
        // Rows of 100 and 0, then 200 and 5, give "100:0;200:5". A field that a row leaves out is
        // written as 0.
        fields.push_back(fmt::format("{}:{}", reader.Amount(row, a, where), reader.Amount(row, b, where)));
    }
    return engine::Join(fields, ";");
}

/// Not empty: the client reads an empty rank list as a last limit of 0.
std::string Numbers(Reader& reader, const engine::Value& root, std::string_view key) {
    const engine::Value& list = root[key];
    if (!list.isArray() || list.size() == 0) reader.Fault(list, key, "expected a list of at least one number");
    std::vector<std::string> fields;
    for (const engine::Value& number : list.AsArray()) fields.push_back(std::to_string(reader.Whole(number, key, key)));
    return engine::Join(fields, ";");
}

/// A reward line of a season's card, by the item kind's name or number as the game reads it.
PassReward ReadPassReward(Reader& reader, const engine::Value& item, std::string_view where) {
    // A card without an item on this track simply pays nothing there, which is not a fault.
    if (item.isNull()) return {};
    // This local Kind hides the catalogue Kind above. It maps the kind of a reward to the holding
    // it is paid into, and an empty holding pays nothing.
    struct Kind {
        std::string_view name;
        int number;
        std::string_view holding;
    };
    static constexpr Kind kKinds[] = {{"none", -1, ""},         {"avatar", 2, "avatar"},      {"items", 3, "item"},
                                      {"weapons", 4, "weapon"}, {"weaponskin", 6, "wskin"},   {"spec", 7, "spec"},
                                      {"skin", 8, "skin"},      {"dress", 9, "clothes"},      {"money", 10, "silver"},
                                      {"coin", 11, "gold"},     {"experience", 13, "passexp"}};
    const engine::Value& type = item["typeItem"];
    std::string name;
    for (char c : type.ToString()) {
        // Case and underscores are dropped, so WEAPON_SKIN, weaponSkin and weaponskin name the
        // same kind.
        if (c != '_') name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const Kind* kind = nullptr;
    for (const Kind& candidate : kKinds) {
        if (name == candidate.name || (type.isInteger() && type.AsInt64() == candidate.number)) kind = &candidate;
    }
    if (!kind) {
        reader.Fault(type, where, "typeItem names no kind that a card can pay");
        return {};
    }
    PassReward reward{.kind = std::string(kind->holding),
                      .number = static_cast<int>(reader.Amount(item, "indexItem", where)),
                      .count = item["count"].isNull() ? 1 : reader.Whole(item["count"], where, "count")};
    // The stattrack variant is the same skin number with a flag joined in by a bitwise or, so it
    // needs no holding kind of its own.
    if (reward.kind == "wskin" && item["isStattrack"].AsBool()) reward.number |= kStattrackFlag;
    // The kind none has an empty holding, so its count does not matter and is not tested.
    if (!reward.kind.empty() && reward.count < 1) reader.Fault(item, where, "a reward's count must be at least 1");
    return reward;
}

/// The seasons that the profile lists: the divider that turns battle experience into battle-pass experience, the
/// price of its levels and the rewards of its cards.
void ReadSeasons(Reader& reader, PriceList& prices) {
    constexpr std::string_view kProfile = "templates/services/profile.yaml";
    if (!std::filesystem::exists(reader.content / kProfile)) return;  // a content without seasons fills no pass
    std::optional<engine::Value> profile = reader.File(kProfile);
    if (!profile) return;
    for (const engine::Value& name : (*profile)["components"]["GameParamsScript"]["seasonItems"].AsArray()) {
        std::optional<engine::Value> file = reader.File(name.ToString() + ".yaml");
        if (!file) continue;
        PassSeason season;
        const engine::Value& divider = (*file)["matchExpDivider"];
        if (!divider.isNull()) season.divider = divider.AsDouble();
        // The negated comparison refuses 0, negative values and values that are not a number, none
        // of which can serve as a divider.
        if (!(season.divider > 0)) reader.Fault(divider, name.ToString(), "matchExpDivider must be above 0");
        const engine::Value& multiplier = (*file)["expPriceMultiplier"];
        if (!multiplier.isNull()) season.expPriceMultiplier = multiplier.AsDouble();
        if (!(season.expPriceMultiplier > 0)) {
            reader.Fault(multiplier, name.ToString(), "expPriceMultiplier must be above 0");
        }
        for (const engine::Value& card : (*file)["cards"].AsArray()) {
            std::string where = fmt::format("{} card {}", name.ToString(), season.cards.size());
            season.cards.push_back({.experience = reader.Amount(card, "experience", where),
                                    .free = ReadPassReward(reader, card["item"], where),
                                    .vip = ReadPassReward(reader, card["itemVIP"], where)});
        }
        int index = static_cast<int>((*file)["SeasonIndex"].AsInt64());
        // The first season listed, whatever its index, becomes the one that Season falls back on.
        // It must be taken before the insertion below, after which the map is no longer empty.
        if (prices.passSeasons.empty()) prices.firstPassSeason = index;
        prices.passSeasons[index] = std::move(season);
    }
}

void ReadFixed(Reader& reader, PriceList& prices) {
    std::optional<engine::Value> root = reader.File("config/prices.yaml");
    if (!root) return;
    // The keys boxSilver and craft are not listed because they may be absent. Without boxSilver no
    // money line of a box can be filled, and CheckBoxes reports such lines; without craft a craft
    // costs no silver.
    for (std::string_view key : {"battlePass", "unboxPrice", "newLevelBonus", "ratingRankLimits", "hallOfFameLimits",
                                 "exchange", "dailyBonuses", "vip", "vipBonus"}) {
        if (!root->Has(key)) reader.Fault(*root, "config/prices.yaml", fmt::format("{} is missing", key));
    }
    engine::Table& members = prices.members;
    ReadBattlePass(reader, (*root)["battlePass"], prices);
    members.Set("unboxPrice", engine::Value(Numbers(reader, *root, "unboxPrice")));
    // The prices are kept twice: joined as text for the login, and as numbers for
    // CaseTables::UnboxPrice, where the first entry belongs to case type 1.
    for (const engine::Value& price : (*root)["unboxPrice"].AsArray()) {
        prices.caseTables.unboxPrice.push_back(reader.Whole(price, "unboxPrice", "unboxPrice"));
    }
    for (const engine::Value& silver : (*root)["boxSilver"].AsArray()) {
        prices.caseTables.boxSilver.push_back(reader.Whole(silver, "boxSilver", "boxSilver"));
    }
    if (root->Has("craft")) {
        members.Set("craft", engine::Value(Numbers(reader, *root, "craft")));
        // The place in the list is the rarity of the skins given up, so the first price applies to
        // rarity 0. A rarity beyond the end of the list is crafted without a price.
        for (const engine::Value& price : (*root)["craft"].AsArray()) {
            prices.caseTables.craftPrice.push_back(reader.Whole(price, "craft", "craft"));
        }
    }
    members.Set("newlevel", engine::Value(reader.Amount(*root, "newLevelBonus", "newLevelBonus")));
    members.Set("ratingConfig", engine::Value(Numbers(reader, *root, "ratingRankLimits")));
    members.Set("ratingConfigPrew", engine::Value(Numbers(reader, *root, "hallOfFameLimits")));
    const engine::Value& exchange = (*root)["exchange"];
    if (exchange.size() != kExchangeRows) reader.Fault(exchange, "exchange", "expected the six bank rows");
    for (int k = 0; k < kExchangeRows; ++k) {
        const engine::Value& row = exchange[k];
        BankRow bank{.price = reader.Amount(row, "price", "exchange"),
                     .gold = reader.Amount(row, "gold", "exchange"),
                     .bonus = reader.Amount(row, "bonus", "exchange")};
        prices.bank.push_back(bank);
        members.Set(fmt::format("exchangeSpec{}", k),
                    engine::Value(fmt::format("{};{};{}", bank.price, bank.gold, bank.bonus)));
    }
    members.Set("dailyBonuses", engine::Value(Rows(reader, (*root)["dailyBonuses"], "silver", "gold", "dailyBonuses")));
    for (const engine::Value& row : (*root)["dailyBonuses"].AsArray()) {
        prices.dailyBonuses.push_back({.silver = reader.Amount(row, "silver", "dailyBonuses"),
                                       .gold = reader.Amount(row, "gold", "dailyBonuses")});
    }
    members.Set("vip", engine::Value(Rows(reader, (*root)["vip"], "price", "days", "vip")));
    for (const engine::Value& row : (*root)["vip"].AsArray()) {
        // The text that Rows writes has only the price and the days, so whether a row is priced in
        // keys is known from this copy alone.
        prices.vip.push_back({.price = reader.Amount(row, "price", "vip"),
                              .days = reader.Amount(row, "days", "vip"),
                              .keys = row["currency"].ToString() == "keys"});
    }
    members.Set("vipbonus", engine::Value(reader.Amount(*root, "vipBonus", "vipBonus")));
}

/// The rating cards: the ranks' limits and the hall-of-fame limits of the last ranks from config/prices.yaml, which
/// the login sends, and each card's silver from the rank table that the game shows. A content without the rank table
/// has no cards.
void ReadRatingCards(Reader& reader, PriceList& prices) {
    constexpr std::string_view kRanks = "catalogues/rating_ranks.yaml";
    if (!std::filesystem::exists(reader.content / kRanks)) return;
    std::optional<engine::Value> ranks = reader.File(kRanks);
    std::optional<engine::Value> fixed = reader.File("config/prices.yaml");
    if (!ranks || !fixed) return;
    const engine::Value& rewards = (*ranks)["reward"];
    const engine::Value& limits = (*fixed)["ratingRankLimits"];
    const engine::Value& hallOfFame = (*fixed)["hallOfFameLimits"];
    // The place in each list is the rank, so rewards and limits must match one to one. The last
    // test also keeps the subtraction below from wrapping, since sizes are unsigned.
    if (!rewards.isArray() || !limits.isArray() || rewards.size() != limits.size() ||
        hallOfFame.size() > limits.size()) {
        reader.Fault(rewards, kRanks, "expected one reward for each rank limit of config/prices.yaml");
        return;
    }
    // The hall-of-fame limits belong to the last ranks: with ten ranks and three such limits,
    // cards 7, 8 and 9 get them, and card 7 takes the first.
    std::size_t firstHallOfFame = limits.size() - hallOfFame.size();
    for (std::size_t k = 0; k < rewards.size(); ++k) {
        const engine::Value& reward = rewards[k];
        if (!reward["item"].isNull()) reader.Fault(reward, kRanks, "a rating card pays silver only");
        RatingCard card{.limit = reader.Whole(limits[k], "ratingRankLimits", "a rank limit"),
                        .silver = reader.Amount(reward, "itemcount", kRanks)};
        if (k >= firstHallOfFame) {
            card.hallOfFame = reader.Whole(hallOfFame[k - firstHallOfFame], "hallOfFameLimits", "a limit");
        }
        prices.ratingCards.push_back(card);
    }
}

/// Every line of a box must be one that the backend can fill, so that no box shows a chance it never gives.
void CheckBoxes(Reader& reader, PriceList& prices) {
    CaseTables& tables = prices.caseTables;
    // CanFill judges key lines by this copy, so it is set before the loop. The check as a whole
    // needs the skins, outfits and key item from ReadCatalogues and the silver from ReadFixed; run
    // earlier, it would report boxes that can be filled.
    tables.keyItem = prices.keyItem;
    for (const auto& [item, box] : tables.cases) {
        for (const BoxRecord& record : box.records) {
            if (!CanFill(tables, record)) {
                reader.Fault(engine::Value(), fmt::format("item {}", item),
                             "a box line that nothing in the catalogue fills");
            }
        }
    }
}

}  // namespace

// Works on a copy, since nextBP depends on the day asked for while the other members stay fixed.
// With seasons of 60 days, day 130 gives 130 / 60 + 1 = 3, so the next season starts on day 180.
// Before the first season the answer is that season's own start.
engine::Table PriceList::MembersAt(std::int64_t now) const {
    engine::Table at = members;
    if (seasonDays < 1) return at;
    std::int64_t today = now / kDaySeconds - firstSeasonDay;
    std::int64_t seasons = today < 0 ? 0 : today / seasonDays + 1;
    at.Set("nextBP",
           engine::Value(DateText(std::chrono::sys_days(std::chrono::days(firstSeasonDay + seasons * seasonDays)))));
    return at;
}

// Gives the start and the end in seconds, where the end is also the start of the next season. With
// seasons of 60 days, day 130 falls in season 2, which runs from day 120 to day 180.
std::optional<std::pair<std::int64_t, std::int64_t>> PriceList::SeasonAt(std::int64_t now) const {
    if (seasonDays < 1) return std::nullopt;
    std::int64_t today = now / kDaySeconds - firstSeasonDay;
    // Days before the first season are set apart because integer division rounds toward zero: -5 /
    // 60 is 0 and would count as the first season. They give the span of one season's length that
    // ends where the first begins.
    std::int64_t season = today < 0 ? -1 : today / seasonDays;
    std::int64_t start = (firstSeasonDay + season * seasonDays) * kDaySeconds;
    return std::pair{start, start + seasonDays * kDaySeconds};
}

// An index without an entry falls back on the first season listed. The result is null when that
// one is not there either, as with content that has no seasons, so callers must test it.
const PassSeason* PriceList::Season(int season) const {
    auto found = passSeasons.find(season);
    if (found == passSeasons.end()) found = passSeasons.find(firstPassSeason);
    return found == passSeasons.end() ? nullptr : &found->second;
}

// 0 tells the caller that no season was read, and must not be divided by.
double PriceList::PassDivider(int season) const {
    const PassSeason* found = Season(season);
    return found ? found->divider : 0;
}

// A skin that no character names belongs to none of them, so the answer is false for it whatever
// the character.
bool PriceList::IsSkinOf(int skin, int character) const {
    auto found = skinCharacter.find(skin);
    return found != skinCharacter.end() && found->second == character;
}

// The key must be built as ReadCatalogues builds its member names. Hidden weapon skins are kept in
// hiddenSkins, so they come back as null here, as does a number past the end of its list.
const RowPrice* PriceList::Find(std::string_view kind, int number) const {
    auto found = rows.find(fmt::format("{}{}", kind, number));
    return found == rows.end() ? nullptr : &found->second;
}

/// The currency packs, which the key shop and the gold page sell for the store's money: each a pack of one thing,
/// the key item or gold, with its count.
void ReadCurrencyPacks(Reader& reader, PriceList& prices) {
    constexpr std::string_view kFile = "catalogues/currency_packs.yaml";
    constexpr int kItemPack = 2;
    // A content folder without the file sells no currency packs.
    if (!std::filesystem::exists(reader.content / kFile)) return;
    std::optional<engine::Value> root = reader.File(kFile);
    if (!root) return;
    // New packs are added behind those that prices already holds, so the array is copied out first
    // and put back whole at the end.
    engine::Array packs = prices.packs.isArray() ? prices.packs.AsArray() : engine::Array{};
    auto read = [&](std::string_view list, std::string_view countField, const std::string& thing) {
        for (const engine::Value& pack : (*root)[list].AsArray()) {
            std::int64_t count = reader.Whole(pack[countField], kFile, countField);
            if (count < 1) reader.Fault(pack, kFile, "a currency pack holds at least one");
            // The value names the thing and its count: 20 keys with key item 7 read "i7;20", and
            // 50 gold read "*0;50". The order field may be left out and is then 0, while id and
            // price are required.
            packs.push_back(engine::Value(engine::Table{{"id", reader.Whole(pack["id"], kFile, "id")},
                                                        {"price", reader.Whole(pack["price"], kFile, "price")},
                                                        {"value", engine::Value(fmt::format("{};{}", thing, count))},
                                                        {"order", reader.Amount(pack, "order", kFile)},
                                                        {"type", kItemPack},
                                                        {"icon", engine::Value()},
                                                        {"other", engine::Value()}}));
        }
    };
    // Without a key item the packs would be named after number -1. The fault makes ReadPriceList
    // refuse the list, so such a pack is not handed out.
    if (prices.keyItem < 0 && (*root)["keyPacks"].size() > 0)
        reader.Fault(*root, kFile, "the catalogue has no key item");
    read("keyPacks", "keys", fmt::format("i{}", prices.keyItem));
    read("goldPacks", "gold", "*0");
    prices.packs = engine::Value(std::move(packs));
}

/// The clan upgrades' prices; a content folder without the clan settings sells none.
void ReadClanUpgrades(Reader& reader, PriceList& prices) {
    constexpr std::string_view kFile = "catalogues/clans.yaml";
    if (!std::filesystem::exists(reader.content / kFile)) return;
    std::optional<engine::Value> root = reader.File(kFile);
    if (!root || !(*root)["clanUpgrades"].isArray()) return;
    // The order of the list is kept, so an upgrade's place in the file is its place in
    // clanUpgrades.
    for (const engine::Value& price : (*root)["clanUpgrades"].AsArray())
        prices.clanUpgrades.push_back(reader.Whole(price, kFile, "clanUpgrades"));
}

// Reading goes on after a fault so that one run logs the mistakes of several files, and the list
// is handed out whole or not at all. The order matters: CheckBoxes must follow ReadCatalogues and
// ReadFixed, and ReadCurrencyPacks needs the key item that the catalogues name.
std::optional<PriceList> ReadPriceList(const std::filesystem::path& contentFolder) {
    Reader reader{contentFolder};
    PriceList prices;
    ReadCatalogues(reader, prices);
    ReadFixed(reader, prices);
    ReadRatingCards(reader, prices);
    CheckBoxes(reader, prices);
    ReadSeasons(reader, prices);
    // This reading does not go through Reader, so its failure has to be entered into ok by hand.
    if (!ReadStoreCatalogue(contentFolder, prices)) reader.ok = false;
    ReadCurrencyPacks(reader, prices);
    ReadClanUpgrades(reader, prices);
    std::optional<VideoRewards> videoRewards = ReadVideoRewards(contentFolder);
    // The video rewards report failure by an empty result instead of the flag, so both are tested
    // before the list is given out.
    if (!reader.ok || !videoRewards) return std::nullopt;
    prices.videoRewards = std::move(*videoRewards);
    return prices;
}

}  // namespace services
