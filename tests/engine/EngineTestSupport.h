#pragma once
// Helpers shared by the engine tests: log capture and a probe that counts its lifetime.
#include <string>
#include <vector>

#include "cocos2d.h"

namespace enginetest {

// Captures engine log lines while alive.
class LogCapture {
public:
    LogCapture() {
        lines().clear();
        cocos2d::CCSetLogSink(&LogCapture::sink);
    }
    ~LogCapture() { cocos2d::CCSetLogSink(nullptr); }
    static std::vector<std::string>& lines() {
        static std::vector<std::string> captured;
        return captured;
    }
    bool contains(const std::string& fragment) const {
        for (const std::string& line : lines()) {
            if (line.find(fragment) != std::string::npos) return true;
        }
        return false;
    }

private:
    static void sink(const std::string& line) { lines().push_back(line); }
};

// An object that reports its destruction.
struct Probe : cocos2d::CCObject {
    explicit Probe(bool* gone) : gone_(gone) {}
    ~Probe() override {
        if (gone_) *gone_ = true;
    }
    bool* gone_;
};

// A node that records its lifecycle calls into a shared journal.
class JournalNode : public cocos2d::CCNode {
public:
    JournalNode(std::vector<std::string>* journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    static JournalNode* create(std::vector<std::string>* journal, const std::string& name) {
        JournalNode* n = new JournalNode(journal, name);
        n->init();
        n->autorelease();
        return n;
    }
    void onEnter() override {
        journal_->push_back(name_ + ".enter");
        CCNode::onEnter();
    }
    void onExit() override {
        journal_->push_back(name_ + ".exit");
        CCNode::onExit();
    }
    void cleanup() override {
        journal_->push_back(name_ + ".cleanup");
        CCNode::cleanup();
    }
    void tick(float) { journal_->push_back(name_ + ".tick"); }
    void update(float) override { journal_->push_back(name_ + ".update"); }
    void call() { journal_->push_back(name_ + ".call"); }
    void callN(cocos2d::CCNode*) { journal_->push_back(name_ + ".callN"); }

    std::vector<std::string>* journal_;
    std::string name_;
};

}  // namespace enginetest
