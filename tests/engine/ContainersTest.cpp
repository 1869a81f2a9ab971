/*
 * Checks the reference-counted containers and value objects: who owns an element, what bad input
 * does, and what loops see when they remove elements. Ownership is tested with a Probe, whose flag
 * turns true when it is destroyed, and with retain counts. Most objects come from create() and
 * belong to the autorelease pool, which the fixture empties after each test. Refused calls are
 * recognised by unchanged contents and by the text LogCapture collects.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "cocos2d.h"

using namespace cocos2d;
using enginetest::LogCapture;
using enginetest::Probe;

namespace {

class ContainersTest : public ::testing::Test {
protected:
    // Frees the test's autoreleased objects here, so they do not pile up in the shared pool from
    // test to test.
    void TearDown() override { CCAutoreleasePool::sharedPool()->clear(); }
};

TEST_F(ContainersTest, ArrayHoldsOneReferencePerElementAndReleasesOnRemoval) {
    bool gone = false;
    Probe* p = new Probe(&gone);
    CCArray* array = CCArray::create();
    array->addObject(p);
    array->addObject(p);
    // One reference from new and one for each of the two slots; the array accepts the same object
    // twice.
    EXPECT_EQ(3u, p->retainCount());
    p->release();
    array->removeObjectAtIndex(0);
    EXPECT_EQ(1u, p->retainCount());
    EXPECT_EQ(1u, array->count());
    // Taking the element out without a release hands the reference to the caller.
    array->removeObject(p, false);
    // The array is empty now, but its reference was left on the object, and the release below has
    // to balance it.
    EXPECT_FALSE(gone);
    p->release();
    EXPECT_TRUE(gone);
}

TEST_F(ContainersTest, ArrayBadIndicesLogInsteadOfCrashing) {
    LogCapture log;
    // The null ends the variable argument list and is not an element.
    CCArray* array = CCArray::create(CCString::create("a"), CCString::create("b"), nullptr);
    EXPECT_EQ(nullptr, array->objectAtIndex(5));
    array->removeObjectAtIndex(9);
    array->exchangeObjectAtIndex(0, 7);
    array->addObject(nullptr);
    EXPECT_EQ(2u, array->count());
    EXPECT_TRUE(log.contains("out of range"));
    // The lookup goes by identity: this string has the same text as the first element but is
    // another object, so it is not found.
    EXPECT_EQ(CC_INVALID_INDEX, array->indexOfObject(CCString::create("a")));
}

TEST_F(ContainersTest, ArrayForeachSurvivesRemovalInsideTheLoop) {
    CCArray* array = CCArray::create();
    for (int i = 0; i < 5; ++i) array->addObject(CCInteger::create(i));
    std::vector<int> seen;
    CCObject* o = nullptr;
    CCARRAY_FOREACH(array, o) {
        int v = static_cast<CCInteger*>(o)->getValue();
        seen.push_back(v);
        // Removing 1 moves 2 into its place at index 1, while the loop goes on to index 2, where 3
        // now stands.
        if (v == 1) array->removeObject(o);
    }
    // The element after a removed one is skipped, never read after free.
    EXPECT_EQ((std::vector<int>{0, 1, 3, 4}), seen);
    EXPECT_EQ(4u, array->count());

    std::vector<int> reversed;
    CCARRAY_FOREACH_REVERSE(array, o) reversed.push_back(static_cast<CCInteger*>(o)->getValue());
    EXPECT_EQ((std::vector<int>{4, 3, 2, 0}), reversed);

    CCArray* none = nullptr;
    int visits = 0;
    // The increment is the loop body. A null array counts as empty, so it never runs.
    CCARRAY_FOREACH(none, o)++ visits;
    EXPECT_EQ(0, visits);
}

TEST_F(ContainersTest, ArrayRearranging) {
    CCArray* array = CCArray::create();
    for (int i = 0; i < 4; ++i) array->addObject(CCInteger::create(i));
    // Starting from 0 1 2 3, the insert gives 0 9 1 2 3, the exchange 3 9 1 2 0, the replacement 3
    // 9 7 2 0, and the reversal 0 2 7 9 3.
    array->insertObject(CCInteger::create(9), 1);
    array->exchangeObjectAtIndex(0, 4);
    array->replaceObjectAtIndex(2, CCInteger::create(7));
    array->reverseObjects();
    std::vector<int> values;
    CCObject* o = nullptr;
    CCARRAY_FOREACH(array, o) values.push_back(static_cast<CCInteger*>(o)->getValue());
    EXPECT_EQ((std::vector<int>{0, 2, 7, 9, 3}), values);
    CCArray* copy = static_cast<CCArray*>(array->copy());
    EXPECT_EQ(5u, copy->count());
    // The copy belongs to the caller and is not in the pool, so it needs its own release.
    copy->release();
}

TEST_F(ContainersTest, DictionaryKeepsInsertionOrderAndReplacesInPlace) {
    CCDictionary* dict = CCDictionary::create();
    dict->setObject(CCString::create("1"), "one");
    dict->setObject(CCString::create("2"), "two");
    dict->setObject(CCString::create("3"), "three");
    // A known key gets the new value but keeps its place, so "two" stays in the middle and the
    // count stays at 3.
    dict->setObject(CCString::create("22"), "two");
    std::vector<std::string> keys;
    std::vector<std::string> values;
    CCDictElement* e = nullptr;
    CCDICT_FOREACH(dict, e) {
        keys.push_back(e->getStrKey());
        values.push_back(static_cast<CCString*>(e->getObject())->getCString());
    }
    EXPECT_EQ((std::vector<std::string>{"one", "two", "three"}), keys);
    EXPECT_EQ((std::vector<std::string>{"1", "22", "3"}), values);
    EXPECT_STREQ("22", dict->valueForKey("two")->getCString());
    // A missing key yields an empty string object and not null, so the result can be used
    // directly.
    EXPECT_STREQ("", dict->valueForKey("absent")->getCString());
    EXPECT_EQ(3u, dict->allKeys()->count());
}

TEST_F(ContainersTest, DictionaryRemovalDuringForeachAndKeyKinds) {
    LogCapture log;
    CCDictionary* dict = CCDictionary::create();
    // The first insertion makes this an int-keyed dictionary.
    for (int i = 1; i <= 4; ++i) dict->setObject(CCInteger::create(i * 10), i);
    CCDictElement* e = nullptr;
    int visited = 0;
    CCDICT_FOREACH(dict, e) {
        ++visited;
        // Removing the current element costs the loop nothing here: all four entries are visited,
        // whereas the array loop skips the one after a removal.
        if (e->getIntKey() % 2 == 0) dict->removeObjectForElememt(e);
    }
    EXPECT_EQ(4, visited);
    EXPECT_EQ(2u, dict->count());
    EXPECT_EQ(nullptr, dict->objectForKey(2));
    EXPECT_EQ(30, static_cast<CCInteger*>(dict->objectForKey(3))->getValue());
    // A text key on an int-keyed dictionary is refused.
    dict->setObject(CCInteger::create(0), "text");
    EXPECT_EQ(nullptr, dict->objectForKey("text"));
    EXPECT_EQ(2u, dict->count());
    EXPECT_TRUE(log.contains("int-keyed"));
}

TEST_F(ContainersTest, StringConversions) {
    // Numbers are read from the start of the text up to the first character that does not fit, so
    // "12abc" gives 12 and "abc" gives 0. As a bool, the empty text, "0" and "false" are false;
    // the other rows are true, even "abc".
    struct Case {
        const char* text;
        int i;
        float f;
        bool b;
    } cases[] = {
        {"42", 42, 42.f, true}, {"-7", -7, -7.f, true}, {"3.5", 3, 3.5f, true},
        {"", 0, 0.f, false},    {"0", 0, 0.f, false},   {"false", 0, 0.f, false},
        {"true", 0, 0.f, true}, {"abc", 0, 0.f, true},  {"12abc", 12, 12.f, true},
    };
    for (const Case& c : cases) {
        CCString* s = CCString::create(c.text);
        EXPECT_EQ(c.i, s->intValue()) << c.text;
        EXPECT_FLOAT_EQ(c.f, s->floatValue()) << c.text;
        EXPECT_EQ(c.b, s->boolValue()) << c.text;
    }
    CCString* formatted = CCString::createWithFormat("%s-%03d", "id", 7);
    EXPECT_STREQ("id-007", formatted->getCString());
    EXPECT_EQ(0, formatted->compare("id-007"));
    EXPECT_LT(formatted->compare("id-008"), 0);
    EXPECT_TRUE(formatted->isEqual(CCString::create("id-007")));
    const unsigned char bytes[] = {'a', 0, 'b'};
    // The length counts all the bytes given, so the zero in the middle does not cut the string
    // short.
    EXPECT_EQ(3u, CCString::createWithData(bytes, 3)->length());
    // A null source gives an empty string whatever length is passed.
    EXPECT_EQ(0u, CCString::createWithData(nullptr, 3)->length());
}

TEST_F(ContainersTest, SetAndValueObjects) {
    CCSet* set = CCSet::create();
    CCString* a = CCString::create("a");
    set->addObject(a);
    // Adding the same object again changes nothing, so the count below is 2 and one removal is
    // enough to take it out.
    set->addObject(a);
    set->addObject(CCString::create("b"));
    EXPECT_EQ(2, set->count());
    EXPECT_EQ(a, set->anyObject());
    EXPECT_TRUE(set->containsObject(a));
    set->removeObject(a);
    EXPECT_FALSE(set->containsObject(a));

    EXPECT_EQ(5, CCInteger::create(5)->getValue());
    EXPECT_FLOAT_EQ(1.5f, CCFloat::create(1.5f)->getValue());
    EXPECT_DOUBLE_EQ(2.25, CCDouble::create(2.25)->getValue());
    EXPECT_TRUE(CCBool::create(true)->getValue());
    const unsigned char bytes[] = {1, 2, 3};
    CCData* data = CCData::create(bytes, 3);
    EXPECT_EQ(3u, data->getSize());
    EXPECT_EQ(2, data->getBytes()[1]);
    // Without source bytes the object is still created, but it holds no buffer, despite the size
    // of 4.
    EXPECT_EQ(nullptr, CCData::create(nullptr, 4)->getBytes());
}

}  // namespace
