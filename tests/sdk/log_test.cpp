/*
 * Checks which messages reach an output, by severity, by priority and by the category of the
 * calling function. Log keeps its state for the whole program, so the fixture resets it and
 * removes the loaders before each test. A test then adds its own Filter, or installs the
 * configurator's loader, which takes its filter from the library's configuration. What was written
 * is read from the captured lines, and Take() empties them for the next step.
 */
#include "sdk/core/log.h"

#include "sdk/core/logger_configurator.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

class Filter final : public ILoggerOutputConfig {
 public:
  std::vector<CategoryConfig> categories;
  std::int32_t typeFilter = EverySeverity;
  bool disableBuiltIn = true;

  // An empty list is reported as null, meaning no categories at all. Otherwise the caller gets a
  // pointer to the live member.
  const std::vector<CategoryConfig>* Categories() const override { return categories.empty() ? nullptr : &categories; }
  std::int32_t TypeFilter() const override { return typeFilter; }
  std::string OutputProviderType() const override { return std::string(EngineLogOutputName); }
  bool DisableBuiltInOutput() const override { return disableBuiltIn; }
};

class LogTest : public Testing::SdkTest {
 protected:
  LogTest() {
    Log::Reset();
    Log::UseLoaders({});
  }
};

TEST_F(LogTest, WithoutLoadersNothingIsWrittenAndEverythingCouldBe) {
  Log::Error("dropped");
  EXPECT_TRUE(logged.Take().empty());
  EXPECT_TRUE(Log::AutogenerateCategories());
  EXPECT_TRUE(Log::CanDisplayLog(Severity::Info));
}

TEST_F(LogTest, TheMostSpecificCategoryDecidesWithItsMinimumPriority) {
  auto filter = std::make_shared<Filter>();
  // A category is found by the calling function's name, here the class that TEST_F makes, so
  // renaming this test means changing this string too.
  filter->categories = {{.category = "Ombrel", .minimumPriority = 5},
                        {.category = "Ombrel.LogTest_TheMostSpecificCategoryDecidesWithItsMinimumPriority_Test",
                         .logTypeFilter = static_cast<std::int32_t>(Severity::Error)}};
  Log::AddConfig(filter);

  Log::Write(Severity::Warning, 9, "refused by the type's own category");
  // Priority 0 is below the minimum of 5 for Ombrel but is taken all the same: the more specific
  // category decides alone.
  Log::Write(Severity::Error, 0, "taken");
  EXPECT_THAT(logged.Take(), testing::ElementsAre("taken"));

  filter->categories.pop_back();
  // Removed before it is added again, as adding a loaded configuration only brings a warning.
  Log::RemoveConfig(filter);
  Log::AddConfig(filter);
  Log::Write(Severity::Warning, 4, "below the minimum");
  Log::Write(Severity::Warning, 5, "at the minimum");
  Log::Write(Severity::None, 5, "no severity");
  EXPECT_THAT(logged.Take(), testing::ElementsAre("at the minimum"));
}

TEST_F(LogTest, BuildsAMessageOnlyForAnOutputThatTakesIt) {
  auto filter = std::make_shared<Filter>();
  filter->typeFilter = static_cast<std::int32_t>(Severity::Error);
  Log::AddConfig(filter);
  int built = 0;

  // The counter goes up inside the callback, so it shows whether the message was built and not
  // merely whether it was written.
  Log::Write(Severity::Info, 0, [&] { return std::to_string(++built); });
  Log::Write(Severity::Error, 0, [&] { return std::to_string(++built); });

  EXPECT_EQ(built, 1);
  EXPECT_FALSE(Log::CanDisplayLog(Severity::Info));
  EXPECT_TRUE(Log::CanDisplayLog(Severity::Error));
}

TEST_F(LogTest, WarnsOfRepeatedConfigurationsAndDuplicateCategories) {
  auto filter = std::make_shared<Filter>();
  filter->categories = {{.category = "Ombrel"}, {.category = "Ombrel", .logTypeFilter = 0}};
  Log::AddConfig(filter);
  Log::AddConfig(filter);

  const auto lines = logged.Take();
  // The second AddConfig() stops at its own warning and does not report the duplicates again.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_THAT(lines[0], testing::HasSubstr("contains duplicate categories:\nOmbrel\nFirst found category"));
  EXPECT_EQ(lines[1], "You are trying to load already loaded config.");
}

TEST_F(LogTest, TheConfiguratorFollowsPatchesOfItsNode) {
  Ship(R"({"Ombrel.FilteredLoggerConfigurator.LoggerConfiguratorConfigNode, Ombrel.FilteredLoggerConfigurator":)"
       R"({"releaseBuildFilterSettings":{"typeFilter":4}}})");
  Log::Reset();
  Log::UseLoaders({std::make_shared<LoggerConfiguratorOutputLoader>()});

  Log::Warning("refused");
  Log::Error("written");
  EXPECT_THAT(logged.Take(), testing::ElementsAre("written"));

  // Going from 4 to 6 lets warnings through as well as errors, without the log being reset.
  ConfigTools::ApplyPatch(R"({"Ombrel.FilteredLoggerConfigurator.LoggerConfiguratorConfigNode, )"
                          R"(Ombrel.FilteredLoggerConfigurator":{"releaseBuildFilterSettings":{"typeFilter":6}}})",
                          false);
  Log::Warning("now written");
  EXPECT_THAT(logged.Take(), testing::Contains("now written"));
}

TEST_F(LogTest, TheConfiguratorTakesUpTheLibrarysConfigurationOnceItIsLoaded) {
  Log::Reset();
  Log::UseLoaders({std::make_shared<LoggerConfiguratorOutputLoader>()});
  // The first message makes the configurator read its settings before any are shipped, so it has
  // to be told of the later ones.
  Log::Error("made from an empty configuration");
  logged.Take();

  Ship(R"({"Ombrel.FilteredLoggerConfigurator.LoggerConfiguratorConfigNode, Ombrel.FilteredLoggerConfigurator":)"
       R"({"releaseBuildFilterSettings":{"typeFilter":7}}})");
  LoggerConfiguratorOutputLoader::FollowConfig(ConfigTools::LoadConfig());
  Log::Info("now written");
  EXPECT_THAT(logged.Take(), testing::Contains("now written"));
}

// The category leaves out the unnamed namespace and joins the rest with dots.
TEST(CallerCategory, IsTheQualifiedFunctionName) {
  EXPECT_EQ(CallerCategory(std::source_location::current()),
            "Ombrel.CallerCategory_IsTheQualifiedFunctionName_Test.TestBody");
}

}  // namespace
}  // namespace Ombrel
