// Decoding a framed login reply of realistic size (50 heroes, 200 bag items) through the
// reply decoder, against a bare parse of the same message bytes.
#include "WzModel.h"

#include "cocoa/CCAutoreleasePool.h"
#include "mesk.pb.h"
#include "platform/CCCommon.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Every value is a constant or comes from a loop index, so each benchmark that calls this works on
// the same message. Ids that link records follow the same index: hero i has id 1000 + i, and other
// lists refer to heroes by that id.
LoginResp realisticLogin() {
    LoginResp login;
    login.set_result(0);
    Characters* c = login.mutable_characters();
    c->set_charid(123456);
    c->set_nickname("\xe5\xb0\x8f\xe6\x98\x8e\xe5\x90\x8c\xe5\xad\xa6");
    c->set_level(42);
    c->set_exp(987654);
    c->set_energy(80);
    c->set_maxenergy(120);
    c->set_robenergy(7);
    c->set_maxrobenergy(10);
    c->set_gold(1234567);
    c->set_lancoin(890);
    c->set_formation("11,12,13,0,14,0,15,0,0");
    c->set_fightq("11,12,13,14,15");
    c->set_guidefinishedids("1,2,3,4,5,6,7,8,9,10");
    for (int i = 0; i < 50; ++i) {
        RobotF* hero = login.add_robotfs();
        Robot* r = hero->mutable_robot();
        r->set_id(1000 + i);
        r->set_charid(123456);
        // Robot ids repeat after 40 heroes, so heroes 40 to 49 share ids 200 to 209 with the first
        // ten.
        r->set_robotid(200 + i % 40);
        r->set_fightable(i < 5);
        r->set_exp(i * 1000);
        r->set_expmax(50000);
        r->set_level(1 + i % 60);
        r->set_atk(300 + i * 7);
        r->set_atkbyequips(40 + i);
        r->set_hp(3000 + i * 55);
        r->set_hpbyequips(400 + i);
        r->set_spd(90 + i % 20);
        r->set_spdbyequips(i % 9);
        r->set_nextstarid(300 + i);
        r->set_price(500 + i);
        r->set_voice("voice_" + std::to_string(i) + ".mp3");
        // Hero i gets five consecutive equip numbers; hero 3 gets 15 to 19.
        for (int s = 0; s < 5; ++s) hero->add_equips(i * 5 + s);
        hero->set_fightpower(5000 + i * 31);
    }
    for (int i = 0; i < 200; ++i) {
        CharBag* item = login.add_bagitems();
        item->set_id(50000 + i);
        item->set_charid(123456);
        item->set_category(1 + i % 3);
        item->set_itemid(20000 + i);
        // Only category 3 items carry an equip id: i = 2 gives category 3 and equip id 7002, while
        // i = 3 gives category 1 and 0.
        item->set_equipid(i % 3 == 2 ? 7000 + i : 0);
        item->set_type(i % 4);
        item->set_count(1 + i % 99);
        item->set_status(0);
    }
    for (int i = 0; i < 60; ++i) {
        Equip* e = login.add_equips();
        e->set_id(7000 + i);
        e->set_charid(123456);
        // The 60 equips wrap around the 50 heroes, so equips 50 to 59 go to heroes 1000 to 1009 as
        // a second piece.
        e->set_robotid(1000 + i % 50);
        e->set_equipid(30000 + i);
        e->set_slot(i % 5);
        e->set_hp(100 + i);
        e->set_atk(20 + i);
        e->set_spd(i % 7);
    }
    for (int i = 0; i < 5; ++i) login.add_fightqarr(1000 + i);
    // Odd positions stay empty as 0, giving 1000, 0, 1002, 0, 1004 and so on up to 1008.
    for (int i = 0; i < 9; ++i) login.add_formationarr(i % 2 ? 0 : 1000 + i);
    login.set_energycounter(240);
    login.set_robenergycounter(60);
    login.set_accountname("account-name");
    return login;
}

// The frame is a two-byte header length, the header, then the message. The message has no length
// field: it is whatever follows the header.
std::vector<char> framedBody(const LoginResp& login) {
    RespHead head;
    head.set_result(200);
    head.set_userid(99);
    for (int t = 1; t <= 12; ++t) {
        HeadNum* n = head.add_headnumlist();
        n->set_type(static_cast<HeadType>(t));
        n->set_num(t % 3);
    }
    const std::string headBytes = head.SerializeAsString();
    const std::string messageBytes = login.SerializeAsString();
    std::vector<char> body;
    // High byte first: a header of 300 bytes would be written as 1, 44. Two bytes limit the header
    // to 65535 bytes.
    body.push_back(static_cast<char>(headBytes.size() >> 8));
    body.push_back(static_cast<char>(headBytes.size() & 0xff));
    body.insert(body.end(), headBytes.begin(), headBytes.end());
    body.insert(body.end(), messageBytes.begin(), messageBytes.end());
    return body;
}

// Discards each line, so that log output does not count in the timed loop.
void quietLog(const std::string&) {}

void BM_ParseMessage(benchmark::State& state) {
    cocos2d::CCSetLogSink(&quietLog);
    const std::vector<char> body = framedBody(realisticLogin());
    LoginResp message;
    for (auto _ : state) {
        bool ok = WzModel::parseMessage(&message, &body, nullptr, 480, 320);
        benchmark::DoNotOptimize(ok);
        // The header's notification object goes at the end of the frame, as in the game.
        cocos2d::CCAutoreleasePool::sharedPool()->clear();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
    state.counters["body_bytes"] = static_cast<double>(body.size());
    cocos2d::CCSetLogSink(nullptr);
}
BENCHMARK(BM_ParseMessage);

// Parses the message bytes alone, so the gap to BM_ParseMessage is the cost of framing, header and
// decoder. The message object is reused across iterations in both, which lets protobuf reuse
// memory it has already allocated.
void BM_BareParseFromArray(benchmark::State& state) {
    const std::string bytes = realisticLogin().SerializeAsString();
    LoginResp message;
    for (auto _ : state) {
        bool ok = message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()));
        benchmark::DoNotOptimize(ok);
    }
    // Counts message bytes only, whereas BM_ParseMessage also counts the length prefix and header.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_BareParseFromArray);

}  // namespace
