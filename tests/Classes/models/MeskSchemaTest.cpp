// The reply schema as the runtime sees it: its shape, and how its messages read
// and write on the wire.
#include "mesk.pb.h"

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/unknown_field_set.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

// Pins the reply schema down from two sides: by walking its descriptors for counts, order, field
// numbers, required fields and enum values, and by parsing and serialising messages against bytes
// put together by hand. The descriptor tests that walk the whole file get it from meskFile and
// stop at once if it is null, since each later check goes through that pointer. The wire tests
// compose their input and expected output from varint, key, varintField and lengthField, so a
// mistake made alike in reading and writing still shows. The tests share no messages and can run
// in any order.
const FileDescriptor* meskFile() {
    return DescriptorPool::generated_pool()->FindFileByName("mesk.proto");
}

// Wire helpers, so the tests state the bytes they expect instead of trusting the
// serialiser they are testing.
std::string varint(uint64_t v) {
    std::string out;
    // The loop runs at least once, so 0 still gives one byte.
    do {
        // Seven bits go out at a time, lowest first, and the top bit marks that more follow: 300
        // leaves 0x2c with 2 remaining, which becomes ac 02.
        uint8_t b = v & 0x7f;
        v >>= 7;
        if (v) b |= 0x80;
        out.push_back(static_cast<char>(b));
    } while (v);
    return out;
}
// The wire type takes the low three bits and the field number the rest, so field 2 with type 2 is
// 0x12. From field 16 on the key needs a second byte, hence the varint.
std::string key(int field, int wireType) {
    return varint(static_cast<uint64_t>(field) << 3 | wireType);
}
// The 64-bit parameter matters for negative numbers: -1 is sign-extended before the cast and comes
// out as ten bytes.
std::string varintField(int field, int64_t v) {
    return key(field, 0) + varint(static_cast<uint64_t>(v));
}
// Strings, nested messages and packed lists share this form, so calls can be nested to build a
// message within a message.
std::string lengthField(int field, const std::string& bytes) {
    return key(field, 2) + varint(bytes.size()) + bytes;
}

// ---------------------------------------------------------------------------
// Shape of the file

TEST(MeskSchema, FileHoldsEveryTypeAtTopLevelWithoutPackage) {
    const FileDescriptor* file = meskFile();
    ASSERT_NE(file, nullptr) << "schema not registered at start-up";
    EXPECT_EQ(file->package(), "");
    EXPECT_EQ(file->syntax(), FileDescriptor::SYNTAX_PROTO2);
    // These totals cover the whole file, so adding or dropping a message or an enum means changing
    // them here too.
    EXPECT_EQ(file->message_type_count(), 174);
    EXPECT_EQ(file->enum_type_count(), 20);
    EXPECT_EQ(file->dependency_count(), 0);
    EXPECT_EQ(file->service_count(), 0);
    EXPECT_EQ(file->extension_count(), 0);

    for (int i = 0; i < file->message_type_count(); ++i) {
        const Descriptor* d = file->message_type(i);
        // The two names agree only without a package and without nesting. Lookups by bare name,
        // such as the one for LoginResp in the last test, depend on that.
        EXPECT_EQ(d->full_name(), d->name());
        EXPECT_EQ(d->nested_type_count(), 0) << d->name();
        EXPECT_EQ(d->enum_type_count(), 0) << d->name();
        // A packed field would be written as one block, while the exact bytes expected further
        // down have a key in front of each element.
        for (int f = 0; f < d->field_count(); ++f)
            EXPECT_FALSE(d->field(f)->is_packed()) << d->name() << "." << d->field(f)->name();
    }
}

TEST(MeskSchema, FieldTotalsByLabelAndType) {
    const FileDescriptor* file = meskFile();
    ASSERT_NE(file, nullptr);
    std::map<std::string, int> byLabel, byType;
    int fields = 0;
    for (int i = 0; i < file->message_type_count(); ++i) {
        const Descriptor* d = file->message_type(i);
        for (int f = 0; f < d->field_count(); ++f) {
            const FieldDescriptor* fd = d->field(f);
            ++fields;
            // A field has exactly one label, so the three counts add up to the total: 991 + 73 +
            // 57 = 1121. The counts by type add up to the same number.
            ++byLabel[fd->is_required() ? "required" : fd->is_repeated() ? "repeated" : "optional"];
            ++byType[fd->type_name()];
        }
    }
    EXPECT_EQ(fields, 1121);
    const std::map<std::string, int> labels = {{"optional", 991}, {"required", 73}, {"repeated", 57}};
    // Comparing whole maps also fails on a label or type that is not listed, which single lookups
    // would miss.
    EXPECT_EQ(byLabel, labels);
    const std::map<std::string, int> types = {{"int32", 843}, {"string", 120}, {"message", 74},
                                              {"int64", 46},  {"bool", 20},    {"enum", 18}};
    EXPECT_EQ(byType, types);
}

TEST(MeskSchema, DeclarationOrderIsByteOrderWithCompanionsBehindTheirUser) {
    const FileDescriptor* file = meskFile();
    ASSERT_NE(file, nullptr);
    // These types stand directly behind the message named beside them instead of at their own
    // place in the order.
    const std::map<std::string, std::string> companionOf = {{"CollectionItemStatus", "GetCollectionResp"},
                                                            {"Rank", "GetRankingResp"},
                                                            {"SignStatus", "GetSignStatusResp"},
                                                            {"StageStatus", "GetSosStatusResp"},
                                                            {"HeadNum", "RespHead"}};
    std::string previous;
    for (int i = 0; i < file->message_type_count(); ++i) {
        const std::string name = file->message_type(i)->name();
        auto companion = companionOf.find(name);
        if (companion != companionOf.end()) {
            // The first message has nothing before it, and the next line reads index i - 1.
            ASSERT_GT(i, 0);
            EXPECT_EQ(file->message_type(i - 1)->name(), companion->second);
            // previous is left alone here, so the message after a companion is compared with the
            // one before it. Taking over Rank, for example, would make a following name that
            // starts with G fail.
            continue;
        }
        // previous starts out empty, so the first name passes. Strings compare byte by byte, which
        // puts capitals before small letters.
        EXPECT_LT(previous, name) << "out of order";
        previous = name;
    }
    EXPECT_EQ(file->enum_type(0)->name(), "Currency");
    EXPECT_EQ(file->enum_type(19)->name(), "StageStatusType");
}

TEST(MeskSchema, FieldNumbersRunWithoutGapsExceptTwoMessages) {
    const FileDescriptor* file = meskFile();
    ASSERT_NE(file, nullptr);
    // These two are compared with their exact lists, so filling a gap, say field 3 of StageStatus,
    // fails as well.
    const std::map<std::string, std::vector<int>> gapped = {{"StageStatus", {1, 2, 4, 7}},
                                                            {"Player", {1, 3}}};
    for (int i = 0; i < file->message_type_count(); ++i) {
        const Descriptor* d = file->message_type(i);
        std::vector<int> numbers;
        // The numbers are taken in declaration order, so fields must also be declared in rising
        // order, not just have the right set of numbers.
        for (int f = 0; f < d->field_count(); ++f) numbers.push_back(d->field(f)->number());
        auto g = gapped.find(d->name());
        if (g != gapped.end()) {
            EXPECT_EQ(numbers, g->second) << d->name();
        } else {
            for (size_t n = 0; n < numbers.size(); ++n)
                EXPECT_EQ(numbers[n], static_cast<int>(n + 1)) << d->name();
        }
    }
}

TEST(MeskSchema, RequiredFieldsBesideRecordIds) {
    // Every required field is the id (field 1) of a record, or one of these.
    const std::map<std::string, std::vector<std::string>> others = {
        {"RobotF", {"robot"}},      {"EquipResp", {"robot"}}, {"GmNoticeF", {"gmNotice"}},
        {"Player", {"characters"}}, {"Result", {"result"}},   {"EliteFightTimesCell", {"num", "total"}}};
    // The ids of these four are 64 bits wide; the required id of any other record must be int32.
    const std::set<std::string> int64Ids = {"CharCounter", "CharDailyCounter", "CharFight", "SceneMap"};
    const FileDescriptor* file = meskFile();
    ASSERT_NE(file, nullptr);
    std::map<std::string, std::vector<std::string>> seen;
    for (int i = 0; i < file->message_type_count(); ++i) {
        const Descriptor* d = file->message_type(i);
        for (int f = 0; f < d->field_count(); ++f) {
            const FieldDescriptor* fd = d->field(f);
            if (!fd->is_required()) continue;
            // Both the name and the number have to fit. A required id under another number falls
            // through to seen and fails the comparison at the end.
            if (fd->name() == "id" && fd->number() == 1) {
                EXPECT_STREQ(fd->type_name(), int64Ids.count(d->name()) ? "int64" : "int32") << d->name();
                continue;
            }
            seen[d->name()].push_back(fd->name());
        }
    }
    // Equality works both ways: a new required field and one that stopped being required both
    // fail.
    EXPECT_EQ(seen, others);
}

TEST(MeskSchema, EnumerationsAcceptExactlyTheirDeclaredNumbers) {
    struct Case {
        const char* name;
        std::vector<int> valid;
    };
    const std::vector<Case> cases = {
        {"Currency", {1, 2, 3}},
        {"ItemType", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"CounterType", {1, 2, 3, 4, 5, 6, 8, 11, 21, 22, 23}},
        {"AddFriendType", {0, 1, 4}},
        {"HeadType", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"FriendStatus", {-1, 0, 1, 2}},
        {"RANKING_TYPE", {1}},
        {"ServerStatus", {-1, 0, 1, 2}},
        {"StageStatusType", {-1, 0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        const auto* e = DescriptorPool::generated_pool()->FindEnumTypeByName(c.name);
        ASSERT_NE(e, nullptr) << c.name;
        std::vector<int> numbers;
        // Values are collected in declaration order, so the lists above fix the order as well as
        // the numbers.
        for (int v = 0; v < e->value_count(); ++v) numbers.push_back(e->value(v)->number());
        EXPECT_EQ(numbers, c.valid) << c.name;
    }
    EXPECT_TRUE(Currency_IsValid(3));
    // Currency starts at 1, so a plain 0 is not one of its values.
    EXPECT_FALSE(Currency_IsValid(0));
    EXPECT_FALSE(Currency_IsValid(4));
    EXPECT_TRUE(ItemType_IsValid(9));
    EXPECT_FALSE(ItemType_IsValid(10));
    EXPECT_TRUE(CounterType_IsValid(23));
    // 7 lies in a gap between 6 and 8, so validity is more than a check against the lowest and
    // highest number.
    EXPECT_FALSE(CounterType_IsValid(7));
    EXPECT_EQ(CHANNEl_ITOOLS, 2);
    EXPECT_EQ(LOLLIPOD, 7);
}

// ---------------------------------------------------------------------------
// Reading absent fields

TEST(MeskSchema, AbsentFieldsReadTheirDeclaredOrTypeDefaults) {
    ChapterStatus chapter;
    ASSERT_TRUE(chapter.ParseFromString(varintField(1, 4)));
    EXPECT_EQ(chapter.chapterid(), 4);
    EXPECT_EQ(chapter.statustype(), LOCK_CHAPTER);
    EXPECT_EQ(chapter.commonallstarsstatus(), LOCK_AWARD);
    EXPECT_EQ(chapter.eliteallstarsstatus(), LOCK_AWARD);

    Friend other;
    ASSERT_TRUE(other.ParseFromString(""));
    EXPECT_EQ(other.status(), NOT_FRIEND);
    EXPECT_EQ(other.hirecurrency(), GOLD);
    EXPECT_EQ(other.itemtype(), NULL_ITEM);

    RespHead head;
    ASSERT_TRUE(head.ParseFromString(lengthField(2, "busy")));
    // An absent result reads 0 just as a sent 0 would; only has_result tells the two apart.
    EXPECT_EQ(head.result(), 0);
    EXPECT_FALSE(head.has_result());
    EXPECT_EQ(head.prompt(), "busy");

    EXPECT_EQ(HeadNum::default_instance().type(), MISSION_AWARD_NUM);
    EXPECT_EQ(Award::default_instance().awardtype(), AWARD_ROBOT_FRAGMENT);
    EXPECT_EQ(MailF::default_instance().type(), NORMAL_MAIL);
    EXPECT_EQ(GoodsShop::default_instance().currency(), GOLD);
    EXPECT_EQ(Characters::default_instance().guidestatus(), 0);
    EXPECT_EQ(CollectionItemStatus::default_instance().status(), 0);
    EXPECT_EQ(GetRankingResp::default_instance().type(), FRIEND_SCENE_SCORE);
    // A missing message field reads as its type's default instance.
    EXPECT_EQ(&RobotF::default_instance().robot(), &Robot::default_instance());
}

TEST(MeskSchema, KeywordFieldsGetTrailingUnderscoreAccessors) {
    Rank rank;
    rank.mutable_friend_()->set_charid(7);
    EXPECT_TRUE(rank.has_friend_());
    EXPECT_EQ(rank.friend_().charid(), 7);
    VisitResp visit;
    visit.mutable_friend_()->set_level(3);
    EXPECT_EQ(visit.friend_().level(), 3);
    // The declared name stays as it is; only the C++ accessors change.
    EXPECT_NE(Rank::descriptor()->FindFieldByName("friend"), nullptr);
    EXPECT_NE(VisitResp::descriptor()->FindFieldByName("friend"), nullptr);
}

// ---------------------------------------------------------------------------
// Required fields

TEST(MeskSchema, MissingRequiredFieldsFailTheParseButKeepWhatWasRead) {
    struct Case {
        const char* what;
        const Descriptor* type;
        std::string bytes;
        bool initialized;
    };
    const std::string robot = lengthField(1, varintField(1, 11) + varintField(8, 5));  // RobotF.robot
    // A required field missing at any depth fails the whole reply: one hero without its robot, or
    // one bag entry without its id, is enough to make LoginResp incomplete.
    const std::vector<Case> cases = {
        {"RobotF with robot", RobotF::descriptor(), robot + varintField(3, 900), true},
        {"RobotF without robot", RobotF::descriptor(), varintField(3, 900), false},
        {"RobotF whose robot lacks id", RobotF::descriptor(), lengthField(1, varintField(8, 5)), false},
        {"LoginResp with a hero lacking robot", LoginResp::descriptor(),
         varintField(1, 0) + lengthField(3, varintField(3, 900)), false},
        {"LoginResp with a bag entry lacking id", LoginResp::descriptor(), lengthField(4, varintField(7, 2)),
         false},
        {"LoginResp with complete records", LoginResp::descriptor(),
         lengthField(3, robot) + lengthField(4, varintField(1, 1)) + lengthField(11, varintField(1, 99)),
         true},
        {"EliteFightTimesCell without total", EliteFightTimesCell::descriptor(), varintField(1, 2), false},
        {"EliteFightTimesResp whose cell lacks num", EliteFightTimesResp::descriptor(),
         lengthField(1, varintField(2, 3)) + varintField(2, 50), false},
        {"EquipResp without robot", EquipResp::descriptor(), "", false},
        {"Player without characters", Player::descriptor(), lengthField(3, "hi"), false},
        {"empty Server", Server::descriptor(), "", false},
    };
    // Going from descriptor to prototype lets one loop handle each message type. New hands
    // ownership to the caller, so the results go into unique_ptr.
    auto* factory = google::protobuf::MessageFactory::generated_factory();
    for (const Case& c : cases) {
        std::unique_ptr<google::protobuf::Message> m(factory->GetPrototype(c.type)->New());
        EXPECT_EQ(m->ParseFromString(c.bytes), c.initialized) << c.what;
        EXPECT_EQ(m->IsInitialized(), c.initialized) << c.what;
        // The partial calls skip the check for required fields, so even the incomplete cases can
        // be read and written back.
        std::unique_ptr<google::protobuf::Message> partial(m->New());
        EXPECT_TRUE(partial->ParsePartialFromArray(c.bytes.data(), static_cast<int>(c.bytes.size())))
            << c.what;
        // The output can equal the input only because the cases list their fields in rising number
        // order, which is how they are written. Keep to that order when adding a case.
        EXPECT_EQ(partial->SerializePartialAsString(), c.bytes) << c.what << ": fields read are kept";
    }

    RobotF hero;
    // The parse reports failure, yet the fields already read stay in the message. The id of 0
    // below comes from the default robot, not from the wire.
    EXPECT_FALSE(hero.ParseFromString(varintField(3, 900)));
    EXPECT_EQ(hero.fightpower(), 900);
    EXPECT_FALSE(hero.has_robot());
    EXPECT_EQ(hero.robot().id(), 0);
}

// ---------------------------------------------------------------------------
// Enumerations on the wire

TEST(MeskSchema, UnknownEnumNumbersStayUnsetAndAmongUnknownFields) {
    HeadNum badge;
    // HeadType ends at 12, so 13 cannot be stored in type. The getter then gives the default, and
    // the number itself is found only among the unknown fields.
    ASSERT_TRUE(badge.ParseFromString(varintField(1, 13) + varintField(2, 4)));
    EXPECT_FALSE(badge.has_type());
    EXPECT_EQ(badge.type(), MISSION_AWARD_NUM);
    EXPECT_EQ(badge.num(), 4);
    const auto& unknown = badge.GetReflection()->GetUnknownFields(badge);
    ASSERT_EQ(unknown.field_count(), 1);
    EXPECT_EQ(unknown.field(0).number(), 1);
    EXPECT_EQ(unknown.field(0).varint(), 13u);

    // A repeated enumeration drops the unknown element only, keyed or packed.
    const std::string keyed = varintField(2, 1) + varintField(2, 9) + varintField(2, -1);
    // The payload is 12 bytes: one each for 1 and 9, and ten for -1.
    const std::string packed = lengthField(2, varint(1) + varint(9) + varint(static_cast<uint64_t>(-1)));
    for (const std::string& bytes : {keyed, packed}) {
        StagesOfChapterStatus stages;
        ASSERT_TRUE(stages.ParseFromString(bytes));
        // Later elements move up when one is dropped: -1 was third on the wire and is now at index
        // 1, so an index no longer matches the position that was sent.
        ASSERT_EQ(stages.commonstatustypes_size(), 2);
        EXPECT_EQ(stages.commonstatustypes(0), STAR_1);
        EXPECT_EQ(stages.commonstatustypes(1), LOCK_STAGE);
        EXPECT_EQ(stages.GetReflection()->GetUnknownFields(stages).field_count(), 1);
    }

    // Field numbers a message does not declare are kept aside as well.
    StageStatus challenge;
    // StageStatus declares 1, 2, 4 and 7, so fields 3, 5 and 6 are the three unknown ones counted
    // below.
    ASSERT_TRUE(challenge.ParseFromString(varintField(1, 2) + varintField(3, 5) + varintField(5, 6) +
                                          varintField(6, 7) + varintField(7, 30)));
    EXPECT_EQ(challenge.sostype(), 2);
    EXPECT_EQ(challenge.cd(), 30);
    EXPECT_EQ(challenge.GetReflection()->GetUnknownFields(challenge).field_count(), 3);
}

TEST(MeskSchema, NegativeValuesTravelAsTenByteVarints) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string expected;
    };
    Friend other;
    other.set_status(NOT_FRIEND);
    Server server;
    // The id is required, so it has to be set before serialising although only the status matters
    // here; its bytes come first in the expected string.
    server.set_id(1);
    server.set_status(SERVER_STATUS_DISABLED);
    StagesOfChapterStatus stages;
    stages.add_commonstatustypes(LOCK_STAGE);
    StartFightResp start;
    start.set_elitestagefighttimes(-1);
    // Nine bytes carry 63 bits with the continuation bit set, and the last 01 carries the 64th.
    const std::string minusOne = "\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01";
    const std::vector<Case> cases = {
        {"Friend.status", other.SerializeAsString(), key(8, 0) + minusOne},
        {"Server.status", server.SerializeAsString(), varintField(1, 1) + key(5, 0) + minusOne},
        {"StagesOfChapterStatus.commonStatusTypes", stages.SerializeAsString(), key(2, 0) + minusOne},
        {"StartFightResp.eliteStageFightTimes", start.SerializeAsString(),
         key(StartFightResp::descriptor()->FindFieldByName("eliteStageFightTimes")->number(), 0) + minusOne},
    };
    ASSERT_EQ(minusOne.size(), 10u);
    for (const Case& c : cases) EXPECT_EQ(c.bytes, c.expected) << c.what;
    Friend back;
    ASSERT_TRUE(back.ParseFromString(other.SerializeAsString()));
    EXPECT_EQ(back.status(), NOT_FRIEND);
}

// ---------------------------------------------------------------------------
// Repeated scalars

TEST(MeskSchema, RepeatedScalarsAreWrittenKeyedAndReadEitherWay) {
    LoginResp login;
    for (int id : {5, 0, 300}) login.add_fightqarr(id);
    const std::string keyed = varintField(6, 5) + varintField(6, 0) + varintField(6, 300);
    // The 0 in the middle is written too: each element of a repeated field is sent, whatever its
    // value.
    EXPECT_EQ(login.SerializeAsString(), keyed);

    // The payload is 05 00 ac 02, so the length in front of it is 4.
    const std::string packed = lengthField(6, varint(5) + varint(0) + varint(300));
    // The third input mixes both forms: one keyed element and then a packed block of the same
    // field, which must be appended to it rather than replace it.
    for (const std::string& bytes :
         {keyed, packed, varintField(6, 5) + lengthField(6, varint(0) + varint(300))}) {
        LoginResp back;
        ASSERT_TRUE(back.ParseFromString(bytes));
        ASSERT_EQ(back.fightqarr_size(), 3);
        EXPECT_EQ(back.fightqarr(0), 5);
        EXPECT_EQ(back.fightqarr(1), 0);
        EXPECT_EQ(back.fightqarr(2), 300);
    }

    StagesOfChapterStatus stages;
    stages.add_difficultystatustypes(STAR_3);
    stages.add_difficultystatustypes(UNLOCK_STAGE);
    EXPECT_EQ(stages.SerializeAsString(), varintField(3, 3) + varintField(3, 0));
}

TEST(MeskSchema, FightIdKeepsAllSixtyFourBits) {
    // This is 4294967297, whose low 32 bits are just 1, so any step that cut it to 32 bits would
    // show at once.
    const int64_t fightId = (int64_t{1} << 32) + 1;
    StartFightResp start;
    start.set_fightid(fightId);
    const int number = StartFightResp::descriptor()->FindFieldByName("fightId")->number();
    EXPECT_EQ(number, 10);
    EXPECT_EQ(start.SerializeAsString(), varintField(10, fightId));

    EndFightResp end;
    ASSERT_TRUE(end.ParseFromString(varintField(1, fightId)));
    EXPECT_EQ(end.fightid(), 4294967297);
    WithdrawFightResp withdraw;
    // The negative value checks that the sign survives as well as the upper half.
    ASSERT_TRUE(withdraw.ParseFromString(varintField(1, -fightId)));
    EXPECT_EQ(withdraw.fightid(), -4294967297);
}

TEST(MeskSchema, ReplyRoundTripsThroughTheGeneratedFactoryByName) {
    const Descriptor* d = DescriptorPool::generated_pool()->FindMessageTypeByName("LoginResp");
    ASSERT_NE(d, nullptr);
    std::unique_ptr<google::protobuf::Message> m(
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(d)->New());
    LoginResp login;
    login.mutable_characters()->set_charid(1234);
    login.mutable_characters()->set_nickname("\xe5\xb0\x8f\xe6\x98\x8e");
    // The id is required within the hero, and without it the parse below would return false.
    login.add_robotfs()->mutable_robot()->set_id(11);
    // The leading 0 is there on purpose: if it were lost, 11 would move to index 0 and the last
    // check would fail.
    login.add_formationarr(0);
    login.add_formationarr(11);
    ASSERT_TRUE(m->ParseFromString(login.SerializeAsString()));
    // The message was made from its name alone, but the generated factory returns the compiled
    // class, so the cast succeeds.
    LoginResp* typed = dynamic_cast<LoginResp*>(m.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->characters().charid(), 1234);
    EXPECT_EQ(typed->characters().nickname(), login.characters().nickname());
    EXPECT_EQ(typed->formationarr(1), 11);
}

}  // namespace
