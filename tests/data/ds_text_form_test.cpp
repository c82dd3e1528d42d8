// Text form of the containers: exact texts, round trips, the older layouts,
// the colon form of maps, and texts that must be refused without a change.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/ds_grid.h"
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_priority.h"
#include "data/ds_stack.h"
#include "data/ds_value_io.h"
#include "script/value/value_compare.h"
#include "data/ds_test_values.h"

namespace {

// Hex text of a stream built by the caller.
std::string Hex(const std::function<void(CStream&)>& build) {
    CStream s(0);
    build(s);
    return Take(DS_StreamToText(&s));
}

TEST(DsTextForm, ExactTexts) {
    CDS_List list;
    EXPECT_EQ(Take(list.WriteText()), "2E01000000000000");
    CDS_Stack stack;
    stack.Push(&Real(1.0));
    EXPECT_EQ(Take(stack.WriteText()), "660000000100000000000000000000000000F03F");
    CDS_Grid grid(2, 1);
    grid.Cell(0, 0)->val = 1;
    grid.Cell(1, 0)->val = 2;
    EXPECT_EQ(Take(grid.WriteText()),
              "5A020000020000000100000000000000000000000000F03F000000000000000000000040");
    CDS_Priority pq;
    pq.Add(&Str("a"), &Real(5));
    pq.Add(&Str("b"), &Real(3));
    EXPECT_EQ(Take(pq.WriteText()), Hex([](CStream& s) {
                  s.WriteInteger(502);
                  s.WriteInteger(2);
                  WriteValue(&s, &Real(5));
                  WriteValue(&s, &Real(3));
                  WriteValue(&s, &Str("a"));
                  WriteValue(&s, &Str("b"));
              }));
    CDS_Grid g32(3, 2);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) g32.Cell(x, y)->val = x * 10 + y;
    EXPECT_EQ(Take(g32.WriteText()), Hex([](CStream& s) {
                  s.WriteInteger(602);
                  s.WriteInteger(3);
                  s.WriteInteger(2);
                  for (double d : {0, 1, 10, 11, 20, 21}) WriteValue(&s, &Real(d));
              }));
}

TEST(DsTextForm, QueueKeepsEverySlotAndItsPositions) {
    CDS_Queue q;
    for (int i = 0; i < 20; ++i) q.Enqueue(&Real(i));
    for (int i = 0; i < 3; ++i) q.Dequeue();
    std::string text = Take(q.WriteText());
    EXPECT_EQ(text.substr(0, 32), "CA000000140000000300000020000000");  // 202, tail 20, head 3, capacity 32
    EXPECT_EQ(text.size(), 2u * (16 + 32 * 12));
    CDS_Queue back;
    ASSERT_TRUE(back.ReadText(text.c_str(), false));
    EXPECT_EQ(back.m_head, 3);
    EXPECT_EQ(back.m_tail, 20);
    EXPECT_EQ(back.m_capacity, 32);
    EXPECT_EQ(back.Head()->val, 3.0);
    EXPECT_EQ(Take(back.WriteText()), text);
}

TEST(DsTextForm, EveryContainerRoundTrips) {
    Val values[] = {Real(-2.5), Str("text"), Str(""), I32(7), I64(-9), Bool(true), Undef(), Arr({1, 2})};
    CDS_Stack stack;
    CDS_List list;
    CDS_Map map;
    CDS_Priority pq;
    CDS_Grid grid(4, 2);
    int i = 0;
    for (Val& v : values) {
        stack.Push(&v.v);
        list.Add(&v.v);
        map.Add(&Real(i), &v.v);
        pq.Add(&v.v, &Real(-i));
        grid.Cell(i % 4, i / 4)->CopyFrom(v.v);
        ++i;
    }
    CDS_Stack stack2;
    CDS_List list2;
    CDS_Map map2;
    CDS_Priority pq2;
    CDS_Grid grid2(1, 1);
    std::string texts[] = {Take(stack.WriteText()), Take(list.WriteText()), Take(map.WriteText()),
                           Take(pq.WriteText()), Take(grid.WriteText())};
    ASSERT_TRUE(stack2.ReadText(texts[0].c_str(), false));
    ASSERT_TRUE(list2.ReadText(texts[1].c_str(), false));
    ASSERT_TRUE(map2.ReadText(texts[2].c_str()));
    ASSERT_TRUE(pq2.ReadText(texts[3].c_str(), false));
    ASSERT_TRUE(grid2.ReadText(texts[4].c_str(), false));
    EXPECT_EQ(Take(stack2.WriteText()), texts[0]);
    EXPECT_EQ(Take(list2.WriteText()), texts[1]);
    EXPECT_EQ(Take(map2.WriteText()), texts[2]);
    EXPECT_EQ(Take(pq2.WriteText()), texts[3]);
    EXPECT_EQ(Take(grid2.WriteText()), texts[4]);
    EXPECT_EQ(stack2.m_capacity, 8);  // storage sized to the count read
    EXPECT_EQ(TextOf(list2.Get(1)), "text");
    EXPECT_EQ(TextOf(&map2.Find(&Real(1))->m_value), "text");
    EXPECT_EQ(grid2.Width(), 4);
    EXPECT_EQ(grid2.Height(), 2);
}

TEST(DsTextForm, OlderMagicAndLegacyValues) {
    std::string older = Hex([](CStream& s) {
        s.WriteInteger(301);
        s.WriteInteger(2);
        s.WriteInteger(VALUE_BOOL);  // no payload in the older layout
        WriteValue(&s, &Real(4));
    });
    CDS_List list;
    ASSERT_TRUE(list.ReadText(older.c_str(), false));
    ASSERT_EQ(list.Size(), 2);
    EXPECT_EQ(list.Get(0)->kind, VALUE_BOOL);
    EXPECT_EQ(list.Get(0)->val, 0.0);
    EXPECT_EQ(list.Get(1)->val, 4.0);
    std::string legacy = Hex([](CStream& s) {
        s.WriteInteger(102);
        s.WriteInteger(1);
        s.WriteInteger(VALUE_REAL);
        s.WriteReal(3.0);
        s.WriteString("3");
    });
    CDS_Stack stack;
    ASSERT_TRUE(stack.ReadText(legacy.c_str(), true));
    EXPECT_EQ(stack.Top()->kind, VALUE_STRING);
    EXPECT_EQ(TextOf(stack.Top()), "3");
    std::string olderMap = Hex([](CStream& s) {
        s.WriteInteger(401);
        s.WriteInteger(1);
        WriteValue(&s, &Str("k"));
        WriteValue(&s, &I32(5));  // maps read the current value layout under either magic
    });
    CDS_Map map;
    ASSERT_TRUE(map.ReadText(olderMap.c_str()));
    EXPECT_EQ(map.Find(&Str("k"))->m_value.v32, 5);
}

TEST(DsTextForm, MapDuplicatesAndTheColonForm) {
    std::string twice = Hex([](CStream& s) {
        s.WriteInteger(402);
        s.WriteInteger(2);
        WriteValue(&s, &Real(1));
        WriteValue(&s, &Str("first"));
        WriteValue(&s, &Real(1));
        WriteValue(&s, &Str("second"));
    });
    CDS_Map map;
    ASSERT_TRUE(map.ReadText(twice.c_str()));
    EXPECT_EQ(map.Size(), 1);
    EXPECT_EQ(TextOf(&map.Find(&Real(1))->m_value), "first");
    ASSERT_TRUE(map.ReadText("1:61:4000000000000000"));
    EXPECT_EQ(map.Size(), 1);
    EXPECT_EQ(map.Find(&Str("a"))->m_value.val, 2.0);
    ASSERT_TRUE(map.ReadText("0:3FF:4,0:3FF0000000000000:4008,2:4:6263,"));
    EXPECT_EQ(map.Size(), 3);  // repeated keys give repeated entries
    EXPECT_EQ(map.Find(&Real(1))->m_value.val, 2.0);
    EXPECT_EQ(TextOf(&map.Find(&Real(2))->m_value), "bc");
    const char* refused[] = {"5:61:40",  "1:61",    "1:6G:40", "0:3ff:40", "0:11111111111111111:40",
                             "1x61:40", "0:40:40,9", "2"};
    for (const char* text : refused) {
        EXPECT_FALSE(map.ReadText(text)) << text;
        EXPECT_EQ(map.Size(), 3) << text;
    }
    const char* emptyCases[] = {"1:", "1:6"};
    for (const char* text : emptyCases) EXPECT_FALSE(map.ReadText(text)) << text;
    CDS_Map empty;
    ASSERT_TRUE(empty.ReadText(Hex([](CStream& s) {
                                  s.WriteInteger(402);
                                  s.WriteInteger(static_cast<uint32_t>(-4));  // below 1: empty
                              }).c_str()));
    EXPECT_TRUE(empty.Empty());
}

// A container that can be filled, written, and read.
struct ContainerCase {
    const char* name;
    std::function<std::string()> write;
    std::function<bool(const char*)> read;
    std::function<std::string()> state;
};

TEST(DsTextForm, BadAndTruncatedTextsAreRefusedAndChangeNothing) {
    CDS_Stack stack;
    CDS_Queue queue;
    CDS_List list;
    CDS_Map map;
    CDS_Priority pq;
    CDS_Grid grid(2, 2);
    for (const char* s : {"one", "two"}) {
        stack.Push(&Str(s));
        queue.Enqueue(&Str(s));
        list.Add(&Str(s));
        map.Add(&Str(s), &Arr({1}));
        pq.Add(&Str(s), &Real(1));
    }
    RValue_SetString(grid.Cell(1, 1), "cell");
    const ContainerCase kinds[] = {
        {"stack", [&] { return Take(stack.WriteText()); }, [&](const char* t) { return stack.ReadText(t, false); },
         [&] { return Take(stack.WriteText()); }},
        {"queue", [&] { return Take(queue.WriteText()); }, [&](const char* t) { return queue.ReadText(t, false); },
         [&] { return Take(queue.WriteText()); }},
        {"list", [&] { return Take(list.WriteText()); }, [&](const char* t) { return list.ReadText(t, false); },
         [&] { return Take(list.WriteText()); }},
        {"map", [&] { return Take(map.WriteText()); }, [&](const char* t) { return map.ReadText(t); },
         [&] { return Take(map.WriteText()); }},
        {"priority", [&] { return Take(pq.WriteText()); }, [&](const char* t) { return pq.ReadText(t, false); },
         [&] { return Take(pq.WriteText()); }},
        {"grid", [&] { return Take(grid.WriteText()); }, [&](const char* t) { return grid.ReadText(t, false); },
         [&] { return Take(grid.WriteText()); }},
    };
    std::vector<std::string> texts;
    for (const ContainerCase& k : kinds) texts.push_back(k.write());
    for (size_t i = 0; i < std::size(kinds); ++i) {
        const ContainerCase& k = kinds[i];
        const std::string before = k.state();
        // Every shorter text (cut at a byte boundary) is refused.
        for (size_t cut = 0; cut < texts[i].size(); cut += 2) {
            EXPECT_FALSE(k.read(texts[i].substr(0, cut).c_str())) << k.name << " cut at " << cut;
        }
        // Texts of the other containers are refused.
        for (size_t j = 0; j < texts.size(); ++j) {
            if (j != i) { EXPECT_FALSE(k.read(texts[j].c_str())) << k.name << " reading " << kinds[j].name; }
        }
        // Counts, sizes and positions that cannot be right.
        std::string magic = texts[i].substr(0, 8);
        // A map reads a count below 1 as an empty map; every other field here is refused.
        const std::string badFields[] = {"FFFFFF7F", "F0FFFF0F", "FFFFFFFF", "00000080"};
        for (const std::string& f : badFields) {
            if (std::string(k.name) == "map" && f[6] >= '8') continue;
            std::string t = magic + f + f + f + texts[i].substr(8 + 24 < texts[i].size() ? 8 + 24 : 8);
            EXPECT_FALSE(k.read(t.c_str())) << k.name << " with " << f;
        }
        EXPECT_FALSE(k.read(nullptr)) << k.name;
        EXPECT_FALSE(k.read("zz")) << k.name;
        EXPECT_FALSE(k.read((texts[i] + "0").c_str())) << k.name;  // odd length
        EXPECT_EQ(k.state(), before) << k.name;
        EXPECT_TRUE(k.read(texts[i].c_str())) << k.name;
        EXPECT_EQ(k.state(), before) << k.name;
    }
    // Queue positions out of order.
    for (const char* fields : {"0100000002000000", "0500000000000000"}) {  // head above tail; tail above capacity
        std::string t = std::string("CA000000") + fields + "02000000" + "050000000500000005000000";
        EXPECT_FALSE(queue.ReadText(t.c_str(), false)) << fields;
    }
}

}  // namespace
