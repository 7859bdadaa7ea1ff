// A session keeps each kind of state once, from its first use to the session's end, when the
// latest made goes first; a session begun inside another is current until it ends, then the one
// still there is current again with its state as it left it; Use makes another current for a
// while; the one object now running and a value kept per session are each session's own; threads
// asking at once get one object.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runtime/core/session.h"

namespace {

struct Counter {
  int n = 0;
};

// Notes its end, and the session current then, in a list the test keeps.
template <char Name>
struct Noted {
  static inline std::vector<std::string>* ends = nullptr;
  Session* made_in = Session::Current();
  ~Noted() { ends->push_back(std::string(1, Name) + (Session::Current() == made_in ? "" : " (elsewhere)")); }
};

TEST(Session, KeepsEachKindOnceUntilItEnds) {
  EXPECT_EQ(Session::Find<Counter>(), nullptr);  // nothing made before the first use
  Counter& counter = Session::Get<Counter>();
  EXPECT_EQ(Session::Find<Counter>(), &counter);
  EXPECT_EQ(&Session::Get<Counter>(), &counter);
  counter.n = 3;
  {
    Session other;
    EXPECT_EQ(Session::Current(), &other);
    EXPECT_EQ(Session::Find<Counter>(), nullptr);  // the other's state is its own
    EXPECT_NE(&Session::Get<Counter>(), &counter);
    EXPECT_EQ(Session::Get<Counter>().n, 0);
    Session::Get<Counter>().n = 9;
  }
  EXPECT_EQ(Session::Find<Counter>(), &counter);
  EXPECT_EQ(counter.n, 3);
}

TEST(Session, EndsTheLatestMadeFirstAndWhatItsEndMakesToo) {
  std::vector<std::string> ends;
  Noted<'A'>::ends = Noted<'B'>::ends = Noted<'C'>::ends = &ends;
  struct MakesCOnItsEnd {
    ~MakesCOnItsEnd() { Session::Get<Noted<'C'>>(); }
  };
  {
    Session game;
    Session::Get<Noted<'A'>>();
    Session::Get<MakesCOnItsEnd>();
    Session::Get<Noted<'B'>>();
  }
  EXPECT_EQ(ends, (std::vector<std::string>{"B", "C", "A"}));
}

TEST(Session, UseMakesAnotherCurrentForAWhile) {
  Session* const first = Session::Current();
  Session::Get<Counter>().n = 1;
  Session second;
  Session::Get<Counter>().n = 2;
  {
    Session::Use use(*first);
    EXPECT_EQ(Session::Current(), first);
    EXPECT_EQ(Session::Get<Counter>().n, 1);
    Session::Get<Counter>().n = 10;
  }
  EXPECT_EQ(Session::Current(), &second);
  EXPECT_EQ(Session::Get<Counter>().n, 2);
  Session::Use use(*first);
  EXPECT_EQ(Session::Get<Counter>().n, 10);
}

TEST(Session, WhicheverEndsTheLatestStillThereIsCurrent) {
  std::vector<std::string> ends;
  Noted<'A'>::ends = Noted<'B'>::ends = &ends;
  Session* const outer = Session::Current();
  auto a = std::make_unique<Session>();
  Session::Get<Noted<'A'>>();
  auto b = std::make_unique<Session>();
  Session::Get<Noted<'B'>>();
  a.reset();  // not the current one: its state goes while it is current, then b is again
  EXPECT_EQ(Session::Current(), b.get());
  b.reset();
  EXPECT_EQ(Session::Current(), outer);
  EXPECT_EQ(ends, (std::vector<std::string>{"A", "B"}));
}

TEST(Session, TheOneNowRunningIsEachSessionsOwnAndTheOneBeforeComesBack) {
  int first = 0, second = 0;
  EXPECT_EQ(SessionCurrent<int>::Get(), nullptr);
  EXPECT_EQ(SessionCurrent<int>::Enter(&first), nullptr);
  int* const before = SessionCurrent<int>::Enter(&second);
  EXPECT_EQ(before, &first);
  {
    Session other;
    EXPECT_EQ(SessionCurrent<int>::Get(), nullptr);
  }
  EXPECT_EQ(SessionCurrent<int>::Get(), &second);
  EXPECT_FALSE(SessionCurrent<int>::Leave(&first, nullptr));  // not the one now running
  EXPECT_EQ(SessionCurrent<int>::Get(), &second);
  EXPECT_TRUE(SessionCurrent<int>::Leave(&second, before));
  EXPECT_EQ(SessionCurrent<int>::Get(), &first);
}

TEST(Session, AValueOfEachSessionStartsAtItsFirstValue) {
  static SessionValue<int> value{5};
  EXPECT_EQ(value, 5);
  value = 7;
  {
    Session other;
    EXPECT_EQ(value.load(), 5);
    value = 8;
  }
  EXPECT_EQ(value, 7);
}

TEST(Session, ThreadsAskingAtOnceGetOneObject) {
  std::vector<std::thread> threads;
  std::vector<Counter*> got(8);
  for (size_t i = 0; i < got.size(); ++i) threads.emplace_back([&got, i] { got[i] = &Session::Get<Counter>(); });
  for (std::thread& t : threads) t.join();
  for (Counter* c : got) EXPECT_EQ(c, Session::Find<Counter>());
}

}  // namespace
