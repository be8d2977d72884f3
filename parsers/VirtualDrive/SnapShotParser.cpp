/*
 * Turns the words of the snapshot command into records that carry the drives and a set of options.
 * The constructor ties words to handlers, which write into the shared options_; parse checks and
 * processes the tokens first and then has buildRecords make the records from ldNumbers and
 * options_. takeWord and takeNumber read tokens and mark them used in the same step. Order matters
 * for parseFlag, which looks at the operation that parseSubCommand stored, so the operation word
 * has to be handled before the two automatic properties.
 */
#include "parsers/VirtualDrive/SnapShotParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

namespace {

// The index is wider than a byte so that index + 1u in the callers gives 256 after 255 instead of
// wrapping to 0; the cut to a byte comes after the bounds check.
Token* tokenAt(ArrayList<Token*>* tokens, unsigned index) {
    return tokens != nullptr && index < tokens->getCount() ? tokens->get(static_cast<uint8_t>(index))
                                                           : nullptr;
}

// The number of the token at index, marked used; false when it is no number.
bool takeNumber(ArrayList<Token*>* tokens, unsigned index, uint32_t& out) {
    Token* t = tokenAt(tokens, index);
    if (t == nullptr || t->getCode() != TOKEN_NUMBER) return false;
    // The cast gives null when the value is of another type, even though the code says number. The
    // token is marked and out written after the last check, so a refusal leaves both as they were.
    auto* value = dynamic_cast<TokenValueInt*>(t->getValue());
    if (value == nullptr) return false;
    t->setUsed(1);
    out = value->getValue();
    return true;
}

// Marks the option word at index used; false when there is none.
bool takeWord(ArrayList<Token*>* tokens, unsigned index) {
    Token* t = tokenAt(tokens, index);
    if (t == nullptr) return false;
    t->setUsed(1);
    return true;
}

constexpr uint8_t kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Also the dividing line in readTime: an item that starts with a number up to 23 is a time, a
// larger one a date.
constexpr uint32_t kLastHour = 23;
constexpr uint32_t kLastMinute = 59;

// Every fourth year has a 29 February here, centuries included.
bool validDate(uint32_t year, uint32_t month, uint32_t day) {
    // The month has to be checked before it is used as an index into kMonthDays. For 2023, month
    // 2, day 29 the last day is 28 and the date is refused; for 2024 it is 29 and the date holds.
    if (month < 1 || month > 12 || day < 1) return false;
    const uint32_t last = month == 2 && year % 4 == 0 ? 29 : kMonthDays[month - 1];
    return day <= last;
}

struct SubCommand {
    uint16_t code;
    SnapshotOperation operation;
};
// The constructor registers a handler for each row and parseSubCommand searches the same rows, so
// a new row needs no further handler call, but its word still needs a template entry.
constexpr SubCommand kSubCommands[] = {
    {TOKEN_ENABLE, SnapshotOperation::Enable},
    {TOKEN_DISABLE, SnapshotOperation::Disable},
    {TOKEN_TAKE_SNAPSHOT, SnapshotOperation::TakeSnapshot},
    {TOKEN_DELETE_SNAPSHOT, SnapshotOperation::DeleteSnapshot},
    {TOKEN_CLEAN_SNAPSHOT, SnapshotOperation::Clean},
    {TOKEN_CREATE_VIEW, SnapshotOperation::CreateView},
    {TOKEN_DELETE_VIEW, SnapshotOperation::DeleteView},
    {TOKEN_PRINFO, SnapshotOperation::Info},
    {TOKEN_ROLLBACK, SnapshotOperation::Rollback},
    {TOKEN_SNAPSHOT_SETPROP, SnapshotOperation::SetProperty},
    {TOKEN_VIEW_INFO, SnapshotOperation::GetViewInfo},
};

}  // namespace

SnapShotParser::SnapShotParser(uint16_t commandId) : LdObjectsParser(commandId) {
    makeSyntaxTemplate({{TOKEN_SNAPSHOT, "Snapshot"},
                        {TOKEN_ENABLE, "Enbl"},
                        {TOKEN_DISABLE, "Dsbl"},
                        {TOKEN_TAKE_SNAPSHOT, "TakeSnapshot"},
                        {TOKEN_AUTO_SNAPSHOT, "AutoSnapshot"},
                        {TOKEN_DELETE_SNAPSHOT, "DeleteSnapshot"},
                        {TOKEN_AUTO_DELETE_OLDEST_SNAPSHOT, "AutoDeleteOldestSnapshot"},
                        {TOKEN_CLEAN_SNAPSHOT, "CleanSnapshot"},
                        {TOKEN_CREATE_VIEW, "CREATEVIEW"},
                        {TOKEN_DELETE_VIEW, "DELETEVIEW"},
                        {TOKEN_PRINFO, "INFO"},
                        {TOKEN_VIEW_INFO, "GETVIEWINFO"},
                        {TOKEN_SIZE, "SIZE"},
                        {TOKEN_SNAPSHOT_TARGETID, "SNAPSHOTREPOSITORYLD"},
                        {TOKEN_VIEW_TARGETID, "VIEWTARGETID"},
                        {TOKEN_SNAPSHOT_NAME, "SnapshotName"},
                        {TOKEN_VIEW_NAME, "ViewName"},
                        {TOKEN_ACCESS_RW, "RW"},
                        {TOKEN_ACCESS_RO, "RO"},
                        {TOKEN_ACCESS_BLK, "BLK"},
                        {TOKEN_ROLLBACK, "Rollback"},
                        {TOKEN_SNAPSHOT_SETPROP, "SetProp"},
                        {TOKEN_SNAPSHOT_TIME, "SnapshotTime"},
                        {TOKEN_VIEW_TIME, "ViewTime"},
                        {TOKEN_ALL, "all"},
                        {TOKEN_FORCE, "force"},
                        {TOKEN_YES, "Y"},
                        {TOKEN_ALL_ADAPTER, "aAll"},
                        {TOKEN_ADAPTER, "a"}});
    addHandler(TOKEN_SNAPSHOT, makeCBFunctor2wRet(this, &SnapShotParser::parseCommandWord));
    for (const SubCommand& s : kSubCommands)
        addHandler(s.code, makeCBFunctor2wRet(this, &SnapShotParser::parseSubCommand));
    addHandler(TOKEN_SIZE, makeCBFunctor2wRet(this, &SnapShotParser::parseSize));
    addHandler(TOKEN_SNAPSHOT_TARGETID, makeCBFunctor2wRet(this, &SnapShotParser::parseTargetLd));
    addHandler(TOKEN_VIEW_TARGETID, makeCBFunctor2wRet(this, &SnapShotParser::parseTargetLd));
    addHandler(TOKEN_SNAPSHOT_NAME, makeCBFunctor2wRet(this, &SnapShotParser::parseSnapshotName));
    addHandler(TOKEN_VIEW_NAME, makeCBFunctor2wRet(this, &SnapShotParser::parseViewName));
    addHandler(TOKEN_SNAPSHOT_TIME, makeCBFunctor2wRet(this, &SnapShotParser::parseSnapshotTime));
    addHandler(TOKEN_VIEW_TIME, makeCBFunctor2wRet(this, &SnapShotParser::parseViewTime));
    for (uint16_t code : {TOKEN_ACCESS_RW, TOKEN_ACCESS_RO, TOKEN_ACCESS_BLK})
        addHandler(code, makeCBFunctor2wRet(this, &SnapShotParser::parseAccessPolicy));
    addHandler(TOKEN_FORCE, makeCBFunctor2wRet(this, &SnapShotParser::parseForce));
    addHandler(TOKEN_YES, makeCBFunctor2wRet(this, &SnapShotParser::parseForce));
    addHandler(TOKEN_ALL, makeCBFunctor2wRet(this, &SnapShotParser::parseAll));
    addHandler(TOKEN_AUTO_SNAPSHOT, makeCBFunctor2wRet(this, &SnapShotParser::parseAutoSnapshot));
    addHandler(TOKEN_AUTO_DELETE_OLDEST_SNAPSHOT,
               makeCBFunctor2wRet(this, &SnapShotParser::parseAutoDeleteOldest));
}

uint32_t SnapShotParser::parseCommandWord(ArrayList<Token*>* tokens, unsigned char index) {
    Token* t = tokenAt(tokens, index);
    if (t == nullptr || t->getCode() != TOKEN_SNAPSHOT) return kFailed;
    t->setUsed(1);
    return 0;
}

// CREATEVIEW after TAKESNAPSHOT (or before it) only asks for a view with the
// snapshots; every other word sets the operation.
uint32_t SnapShotParser::parseSubCommand(ArrayList<Token*>* tokens, unsigned char index) {
    Token* t = tokenAt(tokens, index);
    if (t == nullptr) return kFailed;
    for (const SubCommand& s : kSubCommands) {
        if (s.code != t->getCode()) continue;
        t->setUsed(1);
        // TakeSnapshot then CREATEVIEW keeps TakeSnapshot and sets createView. In the other order
        // the operation is CreateView at first and TakeSnapshot then replaces it, with createView
        // still 1, so both orders give the same options. CREATEVIEW alone gives operation
        // CreateView with createView 1.
        if (s.operation == SnapshotOperation::CreateView) {
            options_.createView = 1;
            if (options_.operation == SnapshotOperation::None) options_.operation = s.operation;
        } else {
            options_.operation = s.operation;
        }
        return 0;
    }
    return kFailed;
}

uint32_t SnapShotParser::parseSize(ArrayList<Token*>* tokens, unsigned char index) {
    uint32_t mb = 0;
    // The word is marked before the number is read. A size of 0 is refused, as 0 is what sizeMb
    // holds when no size was given.
    if (!takeWord(tokens, index) || !takeNumber(tokens, index + 1u, mb) || mb == 0) return kFailed;
    options_.sizeMb = mb;
    return 0;
}

uint32_t SnapShotParser::parseTargetLd(ArrayList<Token*>* tokens, unsigned char index) {
    uint32_t target = 0;
    if (!takeWord(tokens, index) || !takeNumber(tokens, index + 1u, target) || target > UINT8_MAX)
        return kFailed;
    options_.targetLd = static_cast<uint8_t>(target);
    return 0;
}

// Shared by the two name options; out is assigned after all checks, so a refused name leaves the
// earlier one in place.
uint32_t SnapShotParser::parseName(ArrayList<Token*>* tokens, unsigned char index, std::string& out) {
    if (!takeWord(tokens, index)) return kFailed;
    Token* t = tokenAt(tokens, index + 1u);
    if (t == nullptr || t->getCode() != TOKEN_ALPHANUM_CONSTANT) return kFailed;
    auto* value = dynamic_cast<TokenValueStr*>(t->getValue());
    if (value == nullptr) return kFailed;
    t->setUsed(1);
    const std::string name(value->getValue()->c_str());
    // A name of 15 characters passes and one of 16 is refused; the length counts up to the first
    // null character, since the text was copied from c_str.
    if (name.size() > kMaxName) return kFailed;
    out = name;
    return 0;
}

uint32_t SnapShotParser::parseSnapshotName(ArrayList<Token*>* tokens, unsigned char index) {
    return parseName(tokens, index, options_.snapshotName);
}

uint32_t SnapShotParser::parseViewName(ArrayList<Token*>* tokens, unsigned char index) {
    return parseName(tokens, index, options_.viewName);
}

bool SnapShotParser::readTime(ArrayList<Token*>* tokens, unsigned char index, SnapshotTimestamp& out) {
    SnapshotTimestamp t;
    unsigned next = index + 1u;
    // Each pass reads one item, a date of one number or a time of three. 20240229 13 5 0 is read
    // as a date and then 13:05:00; 13 5 0 20240229 gives the same result.
    for (int item = 0; item < 2; ++item) {
        uint32_t v = 0;
        if (!takeNumber(tokens, next++, v)) return false;
        if (v <= kLastHour) {
            if (t.hour != SnapshotTimestamp::kNoHour) return false;
            uint32_t minute = 0, second = 0;
            if (!takeNumber(tokens, next++, minute) || !takeNumber(tokens, next++, second)) return false;
            if (minute > kLastMinute || second > kLastMinute) return false;
            t.hour = static_cast<uint8_t>(v);
            t.minute = static_cast<uint8_t>(minute);
            t.second = static_cast<uint8_t>(second);
        } else {
            // 20231105 splits into year 2023, month 11 and day 5. Small numbers above 23 come here
            // too: 24 gives month 0, which validDate refuses.
            const uint32_t year = v / 10000, month = v % 10000 / 100, day = v % 100;
            // A year the time stamp cannot hold (or its "none") is refused, not cut.
            if (t.year != SnapshotTimestamp::kUnset || year >= SnapshotTimestamp::kUnset) return false;
            if (!validDate(year, month, day)) return false;
            t.year = static_cast<uint16_t>(year);
            t.month = static_cast<uint8_t>(month);
            t.day = static_cast<uint8_t>(day);
        }
    }
    // Two passes without a repeated item mean that both parts are set; out is written after this
    // check, so a failure keeps the caller's time stamp unchanged.
    if (t.year == SnapshotTimestamp::kUnset || t.hour == SnapshotTimestamp::kNoHour) return false;
    out = t;
    return true;
}

uint32_t SnapShotParser::parseSnapshotTime(ArrayList<Token*>* tokens, unsigned char index) {
    if (!takeWord(tokens, index)) return kFailed;
    return readTime(tokens, index, options_.snapshotTime) ? 0 : kFailed;
}

uint32_t SnapShotParser::parseViewTime(ArrayList<Token*>* tokens, unsigned char index) {
    if (!takeWord(tokens, index)) return kFailed;
    return readTime(tokens, index, options_.viewTime) ? 0 : kFailed;
}

uint32_t SnapShotParser::parseAccessPolicy(ArrayList<Token*>* tokens, unsigned char index) {
    Token* t = tokenAt(tokens, index);
    if (t == nullptr) return kFailed;
    // An unexpected code leaves before the token is marked. With none of these words given,
    // viewAccessPolicy stays at kUnset.
    switch (t->getCode()) {
        case TOKEN_ACCESS_RW: options_.viewAccessPolicy = 0; break;
        case TOKEN_ACCESS_RO: options_.viewAccessPolicy = 2; break;
        case TOKEN_ACCESS_BLK: options_.viewAccessPolicy = 3; break;
        default: return kFailed;
    }
    t->setUsed(1);
    return 0;
}

uint32_t SnapShotParser::parseForce(ArrayList<Token*>* tokens, unsigned char index) {
    if (!takeWord(tokens, index)) return kFailed;
    options_.force = 1;
    return 0;
}

uint32_t SnapShotParser::parseAll(ArrayList<Token*>* tokens, unsigned char index) {
    if (!takeWord(tokens, index)) return kFailed;
    options_.all = 1;
    return 0;
}

// Within -Enbl the word alone turns the property on; with -SetProp a 0 or
// 1 follows it.
uint32_t SnapShotParser::parseFlag(ArrayList<Token*>* tokens, unsigned char index, uint8_t& flag) {
    if (!takeWord(tokens, index)) return kFailed;
    // In the Enable case the next token is left unread and unmarked. For any other operation, None
    // included, a missing number or a value such as 2 is refused, and flag then keeps its old
    // value.
    if (options_.operation == SnapshotOperation::Enable) {
        flag = 1;
        return 0;
    }
    uint32_t value = 0;
    if (!takeNumber(tokens, index + 1u, value) || value > 1) return kFailed;
    flag = static_cast<uint8_t>(value);
    return 0;
}

uint32_t SnapShotParser::parseAutoSnapshot(ArrayList<Token*>* tokens, unsigned char index) {
    return parseFlag(tokens, index, options_.autoSnapshot);
}

uint32_t SnapShotParser::parseAutoDeleteOldest(ArrayList<Token*>* tokens, unsigned char index) {
    return parseFlag(tokens, index, options_.autoDeleteOldestSnapshot);
}

ArrayList<ParsedObject*>* SnapShotParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<SnapShotParsedObject>(getCommandId(), &ldNumbers, options_, adapter);
    });
}

SnapShotParsedObject::SnapShotParsedObject(uint16_t commandId, List<unsigned char>* lds,
                                           const SnapshotOptions& options, uint8_t adapterNumber)
    : LdParsedObject(commandId, lds, adapterNumber), options_(options) {
    // The base has been built with the drives by now, so its first one can be read; this replaces
    // the kAllLds default.
    sourceLd_ = getLd(0);
}

ParsedObject* SnapShotParsedObject::clone() {
    auto* copy = vxNew<SnapShotParsedObject>(commandId, &ldNumbers, options_, adapterNumber);
    // The constructor sets the source drive back to the first one, so a source changed through
    // setSourceLd has to be carried over by hand. The result is null when the allocation fails.
    if (copy != nullptr) copy->setSourceLd(sourceLd_);
    return copy;
}
