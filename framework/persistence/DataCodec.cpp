/*
 * Turns saved values into Nrbf records and back. On writing, an Encode adds what it needs to the
 * Graph, children before the parent that refers to them, and returns the Value that stands for the
 * result. On reading, a Decode follows a Value through the graph, checks class names, members and
 * primitive types exactly, and throws FormatError rather than guess at data that does not fit. One
 * DecodeContext goes through a whole read and carries the remaining allowance, which copied
 * strings, colour lists and table entries use up. Tables are built by EncodeDictionary and taken
 * apart by DictionaryEntries, while DataValue picks the codec from what the value holds.
 */
#include "framework/persistence/DataCodec.h"

#include <algorithm>
#include <limits>

#include "kit/collections/PrimeHelper.h"

namespace Tandem {

using Nrbf::FormatError;
using Nrbf::MemberType;
using Nrbf::PrimitiveType;

namespace {

// Decoding may make this much, or 16 times what the stream takes, whichever is more.
constexpr std::size_t MinAllowance = 64u << 20;
// The two limits meet at a 4 MiB stream: a 1 MiB stream still gets 64 MiB, an 8 MiB one gets 128
// MiB.
constexpr std::size_t AllowanceFactor = 16;

// Strips spaces only, not tabs or line ends. The result is a view into the caller's text and must
// not outlive it.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Splits at the commas that are not inside brackets.
std::vector<std::string_view> SplitTopLevel(std::string_view text)
{
    // There is at least one part, even for empty text, so callers may take front() without a
    // check. "[A, X],[B, Y]" gives "[A, X]" and "[B, Y]", because the inner commas are met at
    // depth 1.
    std::vector<std::string_view> parts;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '[') ++depth;
        if (text[i] == ']') --depth;
        if (text[i] == ',' && depth == 0) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // The text after the last comma has no comma to end it, so it is added here.
    parts.push_back(text.substr(start));
    return parts;
}

// Gives the kind of a record for error texts; an object is named by its class, an array only as an
// array.
std::string RecordKind(const Nrbf::Record& record)
{
    if (std::holds_alternative<Nrbf::StringRecord>(record)) return "a string";
    if (const auto* object = std::get_if<Nrbf::ObjectRecord>(&record))
        return "a " + Nrbf::DisplayName(object->type->name);
    return "an array";
}

// What a value is, for messages.
std::string Describe(const DecodeContext& context, const Nrbf::Value& value)
{
    if (std::holds_alternative<std::monostate>(value)) return "null";
    if (const auto* p = std::get_if<Nrbf::Primitive>(&value))
        return "a " + std::string(Nrbf::PrimitiveTypeName(p->type));
    // What is neither null nor a primitive is taken as a reference. Its id may have no record in
    // the graph, which is reported instead of dereferenced.
    const Nrbf::Record* record = context.Graph().Find(std::get<Nrbf::Ref>(value).id);
    return record ? RecordKind(*record) : "a missing object";
}

// Whether the object's class has exactly these members, in any order.
bool SameMembers(const Nrbf::ObjectRecord& object, std::initializer_list<std::string_view> members)
{
    const std::vector<std::string>& names = object.type->memberNames;
    // With equal sizes, finding each expected name exactly once also rules out extra and repeated
    // names. {key, key} fails against {key, value}, since "key" counts 2 and "value" 0.
    return names.size() == members.size() && std::all_of(members.begin(), members.end(), [&](std::string_view member) {
               return std::count(names.begin(), names.end(), member) == 1;
           });
}

// The member names of an object's class, for messages: quoted, and only the first few.
std::string MemberList(const Nrbf::ObjectRecord& object)
{
    // Names come from the stream and may be many or very long, so the message is kept short: 10
    // names list 8 and then "and 2 more", and a name over 64 characters is cut.
    constexpr std::size_t MaxListed = 8;
    const std::vector<std::string>& names = object.type->memberNames;
    if (names.empty()) return "none";
    std::string list;
    for (std::size_t i = 0; i < names.size() && i < MaxListed; ++i)
        list += (i ? ", " : "") + QuotedText(names[i].size() > 64 ? names[i].substr(0, 64) + "..." : names[i]);
    if (names.size() > MaxListed) list += " and " + std::to_string(names.size() - MaxListed) + " more";
    return list;
}

// Resolves a reference to a record of type T. Null covers every other case: a null value, an
// inline primitive, an id without a record and a record of another kind. Callers therefore test
// one pointer and leave the details to Describe.
template <typename T> const T* Follow(const DecodeContext& context, const Nrbf::Value& value)
{
    const auto* ref = std::get_if<Nrbf::Ref>(&value);
    const Nrbf::Record* record = ref ? context.Graph().Find(ref->id) : nullptr;
    return record ? std::get_if<T>(record) : nullptr;
}

} // namespace

// The allowance is fixed here from the stream's size and only shrinks afterwards, so one context
// should serve one stream.
DecodeContext::DecodeContext(const Nrbf::Graph& graph, std::size_t streamSize)
    : graph(graph), allowance(std::max(MinAllowance, streamSize * AllowanceFactor))
{
}

// Takes amount off what this read may still produce. Several references can lead to one record, so
// the size of the stream alone does not limit what decoding copies out of it.
void DecodeContext::Charge(std::size_t amount)
{
    // The test comes before the subtraction because the count is unsigned: going below zero would
    // wrap to a huge allowance and end the limit.
    if (amount > allowance)
        throw FormatError("the stream refers to its data so often that it would expand past " +
                          std::to_string(std::max(MinAllowance, allowance)) + " bytes");
    allowance -= amount;
}

namespace codec_detail {

// Builds a class description that many records can share, const so that no record can change it
// for the others. A record's values are matched to these members by position, so they must be
// listed in the same order.
std::shared_ptr<const Nrbf::ClassInfo> MakeClass(std::string name, std::string library,
                                                 std::vector<std::pair<std::string, MemberType>> members,
                                                 bool valueType)
{
    auto info = std::make_shared<Nrbf::ClassInfo>();
    info->name = std::move(name);
    info->library = std::move(library);
    info->valueType = valueType;
    // Names and types are pushed together to keep the two lists parallel. The vector is this
    // function's own copy, so its strings can be moved out.
    for (auto& [member, type] : members) {
        info->memberNames.push_back(std::move(member));
        info->memberTypes.push_back(std::move(type));
    }
    return info;
}

// Returns the primitive inside value, stored directly or boxed, and throws when its type is not
// exactly the one asked for. Nothing is widened: an Int32 does not pass for an Int64. The text in
// what begins the error message.
const Nrbf::Primitive& PrimitiveOf(const DecodeContext& context, const Nrbf::Value& value, PrimitiveType type,
                                   std::string_view what)
{
    if (const auto* p = std::get_if<Nrbf::Primitive>(&value); p && p->type == type) return *p;
    // A primitive at the root of a stream is boxed: a class of the primitive's name with one member.
    if (const auto* boxed = Follow<Nrbf::ObjectRecord>(context, value);
        boxed && boxed->type->name == Nrbf::PrimitiveTypeName(type))
        if (const Nrbf::Value* inner = boxed->Member("m_value"))
            if (const auto* p = std::get_if<Nrbf::Primitive>(inner); p && p->type == type) return *p;
    throw FormatError(std::string(what) + " is " + Describe(context, value) + ", not a " +
                      std::string(Nrbf::PrimitiveTypeName(type)));
}

// Returns the record of an object whose class name matches className exactly. The library is not
// compared. The reference points to the graph's own record, not to a copy.
const Nrbf::ObjectRecord& ObjectOf(const DecodeContext& context, const Nrbf::Value& value, std::string_view className)
{
    const auto* object = Follow<Nrbf::ObjectRecord>(context, value);
    if (!object || object->type->name != className)
        throw FormatError("a value is " + Describe(context, value) + ", not a " + std::string(className));
    return *object;
}

// Throws when the class lacks the member. A member that is present but null is returned as it is,
// so callers that accept null test for it themselves.
const Nrbf::Value& MemberOf(const Nrbf::ObjectRecord& object, std::string_view member)
{
    const Nrbf::Value* value = object.Member(member);
    if (!value) throw FormatError(Nrbf::DisplayName(object.type->name) + " has no member " + std::string(member));
    return *value;
}

const Nrbf::Primitive& FieldOf(const DecodeContext& context, const Nrbf::ObjectRecord& object, std::string_view member,
                               PrimitiveType type)
{
    // Reads the member once: a missing one throws here, a direct match returns below, and only a
    // boxed or wrong value goes on to PrimitiveOf.
    const Nrbf::Value& value = MemberOf(object, member);
    // The field's name goes into the error text only when there is an error to tell.
    if (const auto* p = std::get_if<Nrbf::Primitive>(&value); p && p->type == type) return *p;
    return PrimitiveOf(context, value, type, Nrbf::DisplayName(object.type->name) + "." + std::string(member));
}

// Takes the type arguments out of a generic class name, without their assemblies. For
// "G`1[[System.Int32, mscorlib]]" and the generic "G`1" the result is {"System.Int32"}. A name of
// another generic, or one without a bracketed list, gives nullopt.
std::optional<std::vector<std::string>> GenericArguments(std::string_view name, std::string_view generic)
{
    // The extra 2 makes sure that the rest holds at least two characters, so front() and back()
    // are valid and the outer brackets can be cut off.
    if (name.size() < generic.size() + 2 || name.substr(0, generic.size()) != generic) return std::nullopt;
    std::string_view rest = name.substr(generic.size());
    if (rest.front() != '[' || rest.back() != ']') return std::nullopt;
    std::vector<std::string> arguments;
    for (std::string_view part : SplitTopLevel(rest.substr(1, rest.size() - 2))) {
        part = Trim(part);
        // Each argument is "[Name, Assembly, ...]" or, unqualified, "Name".
        if (part.size() >= 2 && part.front() == '[' && part.back() == ']') part = part.substr(1, part.size() - 2);
        // After the brackets are removed, the first part is the type and the others describe its
        // assembly. Splitting by depth keeps a nested generic argument whole, whatever commas it
        // contains.
        std::string_view type = Trim(SplitTopLevel(part).front());
        // An empty argument makes the whole name unusable; "G`1[]" ends here, as its list is one
        // empty part.
        if (type.empty()) return std::nullopt;
        arguments.emplace_back(type);
    }
    return arguments;
}

// Both arguments arrive assembly-qualified, so each gets its own brackets. Without them the commas
// inside a name would read as separators between arguments.
std::string DictionaryName(const std::string& keyQualified, const std::string& valueQualified)
{
    return "System.Collections.Generic.Dictionary`2[[" + keyQualified + "],[" + valueQualified + "]]";
}

DictionaryClasses MakeDictionaryClasses(const std::string& key, const std::string& value, const MemberType& keyType,
                                        const MemberType& valueType)
{
    // Prepares the descriptions EncodeDictionary needs: the comparer, the key/value pair and two
    // forms of the table. The two forms share one name and differ only in the KeyValuePairs
    // member.
    DictionaryClasses classes;
    classes.pairName = "System.Collections.Generic.KeyValuePair`2[[" + key + "],[" + value + "]]";
    std::string comparer = "System.Collections.Generic.GenericEqualityComparer`1[[" + key + "]]";
    classes.comparer = MakeClass(comparer, "", {}, false);
    classes.pair = MakeClass(classes.pairName, "", {{"key", keyType}, {"value", valueType}}, true);
    std::string name = DictionaryName(key, value);
    std::vector<std::pair<std::string, MemberType>> members = {{"Version", MemberType::Of(PrimitiveType::Int32)},
                                                               {"Comparer", MemberType::SystemClass(comparer)},
                                                               {"HashSize", MemberType::Of(PrimitiveType::Int32)}};
    // The member list is copied here and moved only for the filled form, which adds a fourth
    // member to the same three. EncodeDictionary supplies its values in this order.
    classes.empty = MakeClass(name, "", members, false);
    members.emplace_back("KeyValuePairs", MemberType::SystemClass(classes.pairName + "[]"));
    classes.filled = MakeClass(name, "", std::move(members), false);
    return classes;
}

// Adds a whole table to the graph and returns a reference to it. The keys and values must already
// be encoded into the same graph; they are moved into the pair records in the order given.
Nrbf::Value EncodeDictionary(Nrbf::Graph& graph, const DictionaryClasses& classes,
                             std::vector<std::pair<Nrbf::Value, Nrbf::Value>> entries)
{
    // The count is written as an Int32, both as Version and as the array length, so a larger table
    // is refused before the cast could change its value.
    if (entries.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::invalid_argument("a table has more entries than the format can count");
    auto count = static_cast<std::int32_t>(entries.size());
    Nrbf::Ref comparer = graph.Add(Nrbf::ObjectRecord{classes.comparer, {}});
    // An empty table uses the three-member form with a hash size of 0, which DictionaryEntries
    // accepts as a table without entries.
    if (entries.empty())
        return graph.Add(
            Nrbf::ObjectRecord{classes.empty, {Nrbf::Primitive::Int32(0), comparer, Nrbf::Primitive::Int32(0)}});

    Nrbf::ArrayRecord pairs;
    pairs.element = MemberType::SystemClass(classes.pairName);
    pairs.lengths = {count};
    pairs.items.reserve(entries.size());
    for (auto& [key, value] : entries)
        pairs.items.emplace_back(graph.Add(Nrbf::ObjectRecord{classes.pair, {std::move(key), std::move(value)}}));
    // The array goes in before the table because the table's last member is the reference that Add
    // returns. HashSize must not be below the entry count, or DictionaryEntries would refuse the
    // table on the next read.
    Nrbf::Ref array = graph.Add(std::move(pairs));
    return graph.Add(Nrbf::ObjectRecord{classes.filled,
                                        {Nrbf::Primitive::Int32(count), comparer,
                                         Nrbf::Primitive::Int32(Corvid::PrimeHelper::GetPrime(count)), array}});
}

// Checks a table record and returns its entries in stream order, still undecoded. The pointers
// lead into the graph, which must outlive them. wanted is used only to name the expected table in
// the error.
std::vector<std::pair<const Nrbf::Value*, const Nrbf::Value*>>
DictionaryEntries(DecodeContext& context, const Nrbf::Value& value, const std::string& keyType,
                  const std::string& valueType, const std::string& wanted)
{
    const auto* object = Follow<Nrbf::ObjectRecord>(context, value);
    // The type arguments are compared without their assembly parts, so a table is recognised
    // whichever assembly its name gives for them.
    auto arguments =
        object ? GenericArguments(object->type->name, "System.Collections.Generic.Dictionary`2") : std::nullopt;
    if (!arguments || arguments->size() != 2 || (*arguments)[0] != keyType || (*arguments)[1] != valueType)
        throw FormatError("the stream holds " + Describe(context, value) + ", not a " + wanted);

    // The runtime writes these members and no others; a table never filled leaves out its entries.
    // Anything else is damage, not an empty table: reading it as one would let the next save
    // replace the player's progress with nothing.
    if (!SameMembers(*object, {"Version", "Comparer", "HashSize", "KeyValuePairs"}) &&
        !SameMembers(*object, {"Version", "Comparer", "HashSize"}))
        throw FormatError("the table's members are " + MemberList(*object) +
                          ", not Version, Comparer, HashSize and KeyValuePairs");
    // Version is the runtime's count of changes, not of entries: only its type can be checked.
    FieldOf(context, *object, "Version", PrimitiveType::Int32);
    std::int32_t hashSize = FieldOf(context, *object, "HashSize", PrimitiveType::Int32).AsInt32();
    if (hashSize < 0) throw FormatError("the table's hash size is negative (" + std::to_string(hashSize) + ")");

    // As the runtime reads a table: a hash size of 0 means no entries, any other needs the entry
    // array, and the hash never has fewer buckets than the table has entries.
    std::vector<std::pair<const Nrbf::Value*, const Nrbf::Value*>> entries;
    // Null when the class is the three-member form, which is valid only together with a hash size
    // of 0.
    const Nrbf::Value* pairs = object->Member("KeyValuePairs");
    // With a hash size of 0 the entries may be absent, null or an empty array. An array with items
    // contradicts it and is refused, so that existing entries are not dropped unnoticed.
    if (hashSize == 0) {
        if (pairs && !std::holds_alternative<std::monostate>(*pairs) &&
            !context.Graph().Array(*pairs, "the table's entries").items.empty())
            throw FormatError("the table has entries but a hash size of 0");
        return entries;
    }
    if (!pairs) throw FormatError("the table has a hash size of " + std::to_string(hashSize) + " but no entries");
    const Nrbf::ArrayRecord& array = context.Graph().Array(*pairs, "the table's entries");
    if (array.lengths.size() != 1) throw FormatError("the table's entries are not a one-dimensional array");
    // A hash size of 7 allows up to 7 entries; 8 would throw.
    if (array.items.size() > static_cast<std::size_t>(hashSize))
        throw FormatError("the table has " + std::to_string(array.items.size()) + " entries but a hash size of " +
                          std::to_string(hashSize));
    entries.reserve(array.items.size());
    for (const Nrbf::Value& item : array.items) {
        const auto* pair = Follow<Nrbf::ObjectRecord>(context, item);
        if (!pair) throw FormatError("an entry of the table is " + Describe(context, item) + ", not a key/value pair");
        if (!SameMembers(*pair, {"key", "value"}))
            throw FormatError("an entry of the table has the members " + MemberList(*pair) + ", not key and value");
        const Nrbf::Value& key = MemberOf(*pair, "key");
        // Only the key must be non-null. A null value is passed on, and the codec of the value
        // type decides: a string reads it as empty text, a DataValue as its empty state.
        if (std::holds_alternative<std::monostate>(key)) throw FormatError("an entry of the table has a null key");
        // A table that is referred to many times costs its entries again on each visit, so even
        // entries with tiny values count towards the limit.
        context.Charge(1);
        entries.emplace_back(&key, &MemberOf(*pair, "value"));
    }
    return entries;
}

namespace {

// Describes a value type of DataAssembly whose fields are all Single, in the order given.
std::shared_ptr<const Nrbf::ClassInfo> FloatsClass(std::string name, std::vector<std::string> fields)
{
    std::vector<std::pair<std::string, MemberType>> members;
    members.reserve(fields.size());
    for (auto& field : fields) members.emplace_back(std::move(field), MemberType::Of(PrimitiveType::Single));
    return MakeClass(std::move(name), std::string(DataAssembly), std::move(members), true);
}

// Adds one record with the values as its members. They are matched to the class's fields by
// position, so each caller lists them as it did for FloatsClass.
Nrbf::Value EncodeFloats(Nrbf::Graph& graph, const std::shared_ptr<const Nrbf::ClassInfo>& info,
                         std::initializer_list<float> values)
{
    Nrbf::ObjectRecord object{info, {}};
    for (float v : values) object.members.emplace_back(Nrbf::Primitive::Single(v));
    return graph.Add(std::move(object));
}

// Reads one field by name, so decoding does not depend on the order in which the stream lists the
// members.
float FloatField(const DecodeContext& context, const Nrbf::ObjectRecord& object, std::string_view name)
{
    return FieldOf(context, object, name, PrimitiveType::Single).AsSingle();
}

} // namespace

} // namespace codec_detail

using namespace codec_detail;

// An empty string is still written as a string record, not as null.
Nrbf::Value DataCodec<std::string>::Encode(Nrbf::Graph& graph, const std::string& value)
{
    return graph.Add(Nrbf::StringRecord{value});
}

std::string DataCodec<std::string>::Decode(DecodeContext& context, const Nrbf::Value& value)
{
    // Null and empty text both read as an empty string, so the difference between them is lost
    // once the value is saved again.
    if (std::holds_alternative<std::monostate>(value)) return {};
    const auto* text = Follow<Nrbf::StringRecord>(context, value);
    if (!text) throw FormatError("a value is " + Describe(context, value) + ", not a System.String");
    // Charged before the copy is made, and for each reference: a 1 MiB string that 100 entries
    // share counts as 100 MiB and exceeds an allowance of 64 MiB.
    context.Charge(text->text.size());
    return text->text;
}

Nrbf::Value DataCodec<engine::Color>::Encode(Nrbf::Graph& graph, const engine::Color& c)
{
    // Built on first use and then shared by all Color records. The field names are part of the
    // saved format, since Decode looks them up by name.
    static const auto info = FloatsClass(TypeName(), {"r", "g", "b", "a"});
    return EncodeFloats(graph, info, {c.r, c.g, c.b, c.a});
}

engine::Color DataCodec<engine::Color>::Decode(DecodeContext& context, const Nrbf::Value& value)
{
    // Throws unless the value refers to a record of exactly this class; a null is refused too, as
    // there is no null colour.
    const Nrbf::ObjectRecord& o = ObjectOf(context, value, TypeName());
    return {FloatField(context, o, "r"), FloatField(context, o, "g"), FloatField(context, o, "b"),
            FloatField(context, o, "a")};
}

Nrbf::Value DataCodec<engine::Vector2>::Encode(Nrbf::Graph& graph, const engine::Vector2& v)
{
    // The names here and the values below must stay in the same order, or x and y would be saved
    // under each other's names.
    static const auto info = FloatsClass(TypeName(), {"x", "y"});
    return EncodeFloats(graph, info, {v.x, v.y});
}

engine::Vector2 DataCodec<engine::Vector2>::Decode(DecodeContext& context, const Nrbf::Value& value)
{
    const Nrbf::ObjectRecord& o = ObjectOf(context, value, TypeName());
    return {FloatField(context, o, "x"), FloatField(context, o, "y")};
}

Nrbf::Value DataCodec<engine::Vector3>::Encode(Nrbf::Graph& graph, const engine::Vector3& v)
{
    static const auto info = FloatsClass(TypeName(), {"x", "y", "z"});
    return EncodeFloats(graph, info, {v.x, v.y, v.z});
}

engine::Vector3 DataCodec<engine::Vector3>::Decode(DecodeContext& context, const Nrbf::Value& value)
{
    // Members beyond x, y and z are ignored, while a missing one or one that is not a Single
    // throws.
    const Nrbf::ObjectRecord& o = ObjectOf(context, value, TypeName());
    return {FloatField(context, o, "x"), FloatField(context, o, "y"), FloatField(context, o, "z")};
}

Nrbf::Value DataCodec<GameData>::Encode(Nrbf::Graph& graph, const GameData& value)
{
    // The member order here must match the values in the final record: HintIndex first, then the
    // array reference.
    static const auto info = MakeClass(TypeName(), std::string(DataAssembly),
                                       {{"HintIndex", MemberType::Of(PrimitiveType::Int32)},
                                        {"sectorColors", MemberType::ArrayOf(PrimitiveType::Int32)}},
                                       false);
    if (value.sectorColors.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::invalid_argument("a GameData has more sector colours than the format can count");
    // The colours become a separate one-dimensional Int32 array record, to which the GameData
    // record refers.
    Nrbf::ArrayRecord colors;
    colors.element = MemberType::Of(PrimitiveType::Int32);
    colors.lengths = {static_cast<std::int32_t>(value.sectorColors.size())};
    colors.items.reserve(value.sectorColors.size());
    for (std::int32_t c : value.sectorColors) colors.items.emplace_back(Nrbf::Primitive::Int32(c));
    Nrbf::Ref array = graph.Add(std::move(colors));
    return graph.Add(Nrbf::ObjectRecord{info, {Nrbf::Primitive::Int32(value.HintIndex), array}});
}

GameData DataCodec<GameData>::Decode(DecodeContext& context, const Nrbf::Value& value)
{
    const Nrbf::ObjectRecord& o = ObjectOf(context, value, TypeName());
    GameData data;
    data.HintIndex = FieldOf(context, o, "HintIndex", PrimitiveType::Int32).AsInt32();
    const Nrbf::Value& colors = MemberOf(o, "sectorColors");
    // A null list is accepted: HintIndex is kept and sectorColors stays as a new GameData has it.
    if (std::holds_alternative<std::monostate>(colors)) return data;
    const Nrbf::ArrayRecord& array = context.Graph().Array(colors, "Tandem.GameData.sectorColors");
    // The element type is checked up front because the loop below takes each item as an Int32
    // without testing it.
    if (array.lengths.size() != 1 || array.element.binaryType != Nrbf::BinaryType::Primitive ||
        array.element.primitive != PrimitiveType::Int32)
        throw FormatError("Tandem.GameData.sectorColors is not a one-dimensional System.Int32 array");
    // Charged before memory is reserved, at 4 bytes an item: 1000 colours take 4000 off the
    // allowance.
    context.Charge(array.items.size() * sizeof(std::int32_t));
    data.sectorColors.reserve(array.items.size());
    for (const Nrbf::Value& item : array.items) data.sectorColors.push_back(std::get<Nrbf::Primitive>(item).AsInt32());
    return data;
}

// Each alternative is written by its own codec, so a value keeps its type in the file. A type
// added to DataValue needs a DataCodec to compile here and a branch in Decode to be read back.
Nrbf::Value DataCodec<DataValue>::Encode(Nrbf::Graph& graph, const DataValue& value)
{
    return std::visit(
        [&](const auto& v) -> Nrbf::Value {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return Nrbf::Value{};
            else
                return DataCodec<T>::Encode(graph, v);
        },
        value);
}

// Finds the alternative from what the stream holds: null, a direct primitive, a string, then an
// object by class name. The type is kept exactly, which matters to CommonDataStorage: a stored
// Int32 is not found by GetLong, which then answers its default.
DataValue DataCodec<DataValue>::Decode(DecodeContext& context, const Nrbf::Value& value)
{
    if (std::holds_alternative<std::monostate>(value)) return DataValue{};
    if (const auto* p = std::get_if<Nrbf::Primitive>(&value)) {
        // Only these five primitive types have an alternative in DataValue; another one is refused
        // rather than converted to the nearest.
        switch (p->type) {
        case PrimitiveType::Int32: return p->AsInt32();
        case PrimitiveType::Int64: return p->AsInt64();
        case PrimitiveType::Single: return p->AsSingle();
        case PrimitiveType::Double: return p->AsDouble();
        case PrimitiveType::Boolean: return p->AsBoolean();
        default:
            throw FormatError("a value is a " + std::string(Nrbf::PrimitiveTypeName(p->type)) +
                              ", which a table does not hold");
        }
    }
    // Strings have a record kind of their own and no class name, so they are handled before the
    // object lookup. The string codec follows the reference again and charges for the copy.
    if (Follow<Nrbf::StringRecord>(context, value)) return DataCodec<std::string>::Decode(context, value);
    const auto* object = Follow<Nrbf::ObjectRecord>(context, value);
    if (!object) throw FormatError("a value is " + Describe(context, value) + ", which a table does not hold");

    // The comparisons below are exact, so a class whose saved name changes is no longer recognised
    // and ends at the last throw.
    const std::string& name = object->type->name;
    if (name == DataCodec<SecuredInt>::TypeName()) return DataCodec<SecuredInt>::Decode(context, value);
    if (name == DataCodec<SecuredDouble>::TypeName()) return DataCodec<SecuredDouble>::Decode(context, value);
    if (name == DataCodec<SecuredLong>::TypeName()) return DataCodec<SecuredLong>::Decode(context, value);
    if (name == DataCodec<SecuredFloat>::TypeName()) return DataCodec<SecuredFloat>::Decode(context, value);
    if (name == DataCodec<GameData>::TypeName()) return DataCodec<GameData>::Decode(context, value);
    if (name == DataCodec<engine::Color>::TypeName()) return DataCodec<engine::Color>::Decode(context, value);
    if (name == DataCodec<engine::Vector2>::TypeName()) return DataCodec<engine::Vector2>::Decode(context, value);
    if (name == DataCodec<engine::Vector3>::TypeName()) return DataCodec<engine::Vector3>::Decode(context, value);
    // A primitive boxed as a record of its own (the form a root value takes).
    for (PrimitiveType type : {PrimitiveType::Int32, PrimitiveType::Int64, PrimitiveType::Single, PrimitiveType::Double,
                               PrimitiveType::Boolean})
        if (name == Nrbf::PrimitiveTypeName(type)) return Decode(context, PrimitiveOf(context, value, type, "a value"));
    // An unknown class stops the read instead of being skipped, because a table loaded without the
    // entry would lose it at the next save.
    throw FormatError("a value is " + Describe(context, value) + ", which a table does not hold");
}

} // namespace Tandem
