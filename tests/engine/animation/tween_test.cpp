/*
 * Drives tweens with a frame loop stepped by hand, so animation time advances by a quarter of a
 * second per frame and the expected values can be worked out by counting frames. The lambdas given
 * to the tweens write into locals of each test, which are checked once the frames have run.
 */
#include "engine/animation/tween.h"

#include <gmock/gmock.h>

namespace Tavrin {
namespace {

using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;

constexpr auto Frame = TimeSpan::FromMilliseconds(250);

struct TweenTest : testing::Test {
  FrameLoop loop;
  // Built from loop, so it must stay declared after it; it is also destroyed first.
  Tweens tweens{loop};

  void Run(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      loop.RunFrame(Frame);
    }
  }
};

TEST(Ease, EveryEaseRunsFromStartToEnd) {
  // This relies on the values of Ease running without gaps from 0 to InOutBounce.
  for (int ease = 0; ease <= static_cast<int>(Ease::InOutBounce); ++ease) {
    EXPECT_NEAR(ApplyEase(static_cast<Ease>(ease), 0), 0, 1e-5) << ease;
    EXPECT_NEAR(ApplyEase(static_cast<Ease>(ease), 1), 1, 1e-5) << ease;
  }
  // The two halves mirror each other: 0.25 gives 0.0625 and 0.75 gives 0.9375.
  EXPECT_FLOAT_EQ(ApplyEase(Ease::InOutCubic, 0.25f), 4 * 0.25f * 0.25f * 0.25f);
  EXPECT_FLOAT_EQ(ApplyEase(Ease::InOutCubic, 0.75f), 1 - std::pow(2 - 2 * 0.75f, 3.0f) / 2);
  EXPECT_LT(ApplyEase(Ease::InBack, 0.2f), 0);
  EXPECT_GT(ApplyEase(Ease::OutBack, 0.8f), 1);
}

TEST_F(TweenTest, MovesAValueAfterItsDelayAndLoopsBackAndForth) {
  std::vector<float> values;
  auto tween = tweens.To(0.0f, 10.0f, 0.5f, std::function<void(float)>([&](float value) { values.push_back(value); }))
                   .SetEase(Ease::Linear)
                   .SetDelay(0.25f)
                   .SetLoops(2, LoopKind::Yoyo);
  bool completed = false;
  tween.OnComplete([&] { completed = true; });
  auto done = tween.Done();
  Run(6);
  // The delay and two passes take 0.25 + 2 * 0.5 = 1.25 seconds, so the sixth frame must add no
  // value.
  EXPECT_THAT(values, Pointwise(FloatNear(1e-4), std::vector<float>{0, 5, 10, 5, 0}));
  EXPECT_TRUE(completed);
  EXPECT_TRUE(done.IsDone());
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, KillStopsWithoutCompletingAndCompleteJumpsToTheEnd) {
  glm::vec2 at{0};
  int completions = 0;
  auto killed = tweens.To(glm::vec2(0), glm::vec2(100, 50), 1,
                          std::function<void(glm::vec2)>([&](glm::vec2 value) { at = value; }));
  killed.OnComplete([&] { ++completions; });
  auto done = killed.Done();
  Run(2);
  killed.Kill();
  const auto stopped = at;
  Run(2);
  EXPECT_EQ(at, stopped);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(done.IsDone());

  float value = 0;
  // Endless loops have no end of their own, so the single completion can come only from Complete.
  auto forever = tweens.Make(1, [&](float share) { value = share; }).SetLoops(-1);
  forever.OnComplete([&] { ++completions; });
  Run(3);
  forever.Complete();
  EXPECT_FLOAT_EQ(value, 1);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(forever.IsActive());
}

TEST_F(TweenTest, ASequencePlaysItsPartsInTurnAndTogetherWhereJoined) {
  std::vector<std::string> heard;
  const auto note = [&](std::string name) {
    return [&heard, name](float share) {
      // A part may report its end several times in a row; only the first is noted.
      if (share == 1 && (heard.empty() || heard.back() != name)) {
        heard.push_back(name);
      }
    };
  };
  auto first = tweens.Make(0.5f, note("first"));
  auto second = tweens.Make(0.25f, note("second"));
  auto joined = tweens.Make(0.5f, note("joined"));
  auto sequence = tweens.MakeSequence();
  // The second and the joined part both start at 0.5 and end at 0.75 and 1.0; the interval then
  // puts the callback at 1.25.
  sequence.Append(first).Append(second).Join(joined).AppendInterval(0.25f).AppendCallback(
      [&] { heard.push_back("callback"); });
  bool secondDone = false;
  second.OnComplete([&] { secondDone = true; });
  Run(8);
  EXPECT_THAT(heard, ElementsAre("first", "second", "joined", "callback"));
  EXPECT_TRUE(secondDone);
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, ATweenLinkedToAnObjectStopsWhenItDies) {
  auto& card = loop.ActiveScene().CreateObject("Card");
  int moves = 0;
  auto tween = tweens.Make(1, [&](float) { ++moves; }).LinkTo(card);
  Run(2);
  card.Destroy();
  loop.DestroyPending();
  Run(2);
  EXPECT_EQ(moves, 2);
  EXPECT_FALSE(tween.IsActive());
}

}  // namespace
}  // namespace Tavrin
