#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/save/store.h"

namespace quillon {
namespace {

// A store over memory that remembers what it logged; the backend stays reachable.
struct MemoryStore {
    explicit MemoryStore(std::optional<std::string> text = std::nullopt) {
        auto owned = std::make_unique<MemorySaveBackend>(std::move(text));
        backend = owned.get();
        store = std::make_unique<SaveStore>(std::move(owned), [this](const std::string& line) { log.push_back(line); });
    }
    void write_once(const std::string& section, const std::string& key, double value) {
        store->open();
        store->write(section, key, value);
        store->close();
    }

    MemorySaveBackend* backend;
    std::vector<std::string> log;
    std::unique_ptr<SaveStore> store;
};

TEST(SaveStore, LoadsOnceAtTheFirstOpenAndReadsDefaultsForWhatIsMissing) {
    MemoryStore memory("[sec1]\ncoins=40\nenergy=inf\n");
    EXPECT_EQ(memory.backend->loads(), 0);
    EXPECT_FALSE(memory.store->is_open());
    memory.store->open();
    EXPECT_TRUE(memory.store->is_open());
    EXPECT_EQ(memory.store->read("sec1", "coins", 0), 40);
    EXPECT_EQ(memory.store->read("sec1", "energy", 6), 6);
    EXPECT_EQ(memory.store->read("weight", "0", 300), 300);
    memory.store->close();
    memory.store->open();
    memory.store->close();
    EXPECT_EQ(memory.backend->loads(), 1);
    EXPECT_FALSE(memory.store->is_open());
}

TEST(SaveStore, MissingTextIsANewGame) {
    MemoryStore memory;
    memory.store->open();
    EXPECT_EQ(memory.store->read("daily", "day", -1), -1);
    memory.store->close();
    EXPECT_TRUE(memory.store->document().empty());
    EXPECT_EQ(memory.backend->store_attempts(), 0);
}

TEST(SaveStore, StoresOnlyAtACloseAfterARealChange) {
    MemoryStore memory("[sec1]\ncoins=40\n");
    struct Step {
        const char* label;
        const char* key;
        double value;
        int stores_after;
    };
    const Step steps[] = {
        {"same value as loaded", "coins", 40, 0},
        {"new value", "coins", 41, 1},
        {"same value again", "coins", 41, 1},
        {"new key", "energy", 5, 2},
        {"minus zero where zero is not held", "char2", -0.0, 3},
        {"zero where minus zero was written", "char2", 0.0, 3},
        {"not a number for a missing key", "char3", std::nan(""), 3},
        {"bad name", "a=b", 1, 3},
    };
    for (const Step& step : steps) {
        memory.write_once("sec1", step.key, step.value);
        EXPECT_EQ(memory.store->stores(), step.stores_after) << step.label;
        EXPECT_EQ(memory.backend->store_attempts(), step.stores_after) << step.label;
    }
    EXPECT_EQ(*memory.backend->text(), "[sec1]\ncoins=41\nenergy=5\nchar2=0\n");
    EXPECT_TRUE(memory.log.empty());
}

TEST(SaveStore, NestedOpensStoreAtTheOutermostClose) {
    MemoryStore memory;
    memory.store->open();
    memory.store->write("sec1", "coins", 1);
    memory.store->open();
    memory.store->write("sec1", "energy", 2);
    memory.store->close();
    EXPECT_TRUE(memory.store->is_open());
    EXPECT_EQ(memory.store->stores(), 0);
    memory.store->close();
    EXPECT_EQ(memory.store->stores(), 1);
    EXPECT_EQ(*memory.backend->text(), "[sec1]\ncoins=1\nenergy=2\n");

    memory.store->close();
    memory.store->close();
    EXPECT_FALSE(memory.store->is_open());
    memory.store->open();
    memory.store->write("sec1", "coins", 3);
    memory.store->close();
    EXPECT_EQ(memory.store->stores(), 2);
}

TEST(SaveStore, WriteOutsideAnOpenIsStoredAtTheNextClose) {
    MemoryStore memory;
    memory.store->write("sec1", "coins", 9);
    EXPECT_EQ(memory.store->read("sec1", "coins", 0), 9);
    EXPECT_EQ(memory.store->stores(), 0);
    memory.store->open();
    memory.store->close();
    EXPECT_EQ(*memory.backend->text(), "[sec1]\ncoins=9\n");
}

TEST(SaveStore, FailedStoresKeepProgressInMemoryLogOnceAndRetry) {
    MemoryStore memory("[sec1]\ncoins=1\n");
    memory.backend->fail_stores(true);
    for (int coins = 2; coins <= 5; ++coins) {
        memory.write_once("sec1", "coins", coins);
        EXPECT_EQ(memory.store->read("sec1", "coins", 0), coins);
    }
    EXPECT_EQ(memory.store->stores(), 0);
    EXPECT_EQ(memory.backend->store_attempts(), 4);
    EXPECT_EQ(*memory.backend->text(), "[sec1]\ncoins=1\n");
    ASSERT_EQ(memory.log.size(), 1u);
    EXPECT_EQ(memory.log[0], "save: cannot write memory: storage refused; progress is kept in memory only");

    // A close with no new write still owes the disk the pending changes.
    memory.backend->fail_stores(false);
    memory.store->open();
    memory.store->close();
    EXPECT_EQ(memory.store->stores(), 1);
    EXPECT_EQ(*memory.backend->text(), "[sec1]\ncoins=5\n");

    memory.backend->fail_stores(true);
    memory.write_once("sec1", "coins", 6);
    EXPECT_EQ(memory.log.size(), 1u);
}

TEST(SaveStore, WithoutALogCallbackFailuresAreSilent) {
    auto backend = std::make_unique<MemorySaveBackend>();
    backend->fail_stores(true);
    SaveStore store(std::move(backend));
    store.open();
    store.write("sec1", "coins", 1);
    store.close();
    EXPECT_EQ(store.read("sec1", "coins", 0), 1);
}

TEST(SaveStore, WithoutABackendTheGameStillRuns) {
    SaveStore store(nullptr);
    store.open();
    EXPECT_EQ(store.read("sec1", "energy", 6), 6);
    store.write("sec1", "energy", 5);
    store.close();
    EXPECT_EQ(store.read("sec1", "energy", 6), 5);
}

TEST(SaveStore, ReplaceWithDefaultsStoresAnEmptyFile) {
    MemoryStore memory("[sec1]\ncoins=40\n");
    memory.store->open();
    memory.store->replace_with_defaults();
    EXPECT_EQ(memory.store->read("sec1", "coins", 0), 0);
    EXPECT_EQ(memory.store->stores(), 0);
    memory.store->close();
    EXPECT_EQ(memory.store->stores(), 1);
    EXPECT_EQ(*memory.backend->text(), "");
}

TEST(SaveStore, ReplaceWithDefaultsBeforeTheFirstOpenNeverReadsTheOldText) {
    MemoryStore memory("[sec1]\ncoins=40\n");
    memory.store->replace_with_defaults();
    memory.store->open();
    EXPECT_EQ(memory.store->read("sec1", "coins", 0), 0);
    memory.store->write("sec1", "energy", 6);
    memory.store->close();
    EXPECT_EQ(memory.backend->loads(), 0);
    EXPECT_EQ(*memory.backend->text(), "[sec1]\nenergy=6\n");
}

}  // namespace
}  // namespace quillon
