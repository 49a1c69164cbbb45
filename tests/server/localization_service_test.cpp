// The texts service, alone and over the request road: a player's language is made with the default one on the first
// load, and only a language of the content can be chosen.
#include "server/localization/localization_service.h"

#include <gmock/gmock.h>

#include "client/localization/texts_service_facade.h"
#include "support/client_world.h"
#include "support/server_world.h"

namespace Tavrin::Lumex {
namespace {

class Localization : public testing::Test {
 protected:
  Localization() {
    definitions.Put(LanguageDefinition{.Id = DefaultLanguageId, .Name = "English"});
    definitions.Put(LanguageDefinition{.Id = 2, .Name = "Deutsch"});
    session.UserId = 5;
  }

  // Reads the table through a fresh repository, so the tests check what was saved and not the
  // object that `settings` holds. The result is a copy because `reread` ends with the call. A
  // record must have been saved before: the size check does not stop the method, and the next line
  // dereferences what it finds.
  LanguageSettings Stored() {
    LanguageSettingsRepository reread(table);
    reread.Load();
    EXPECT_EQ(reread.GetAll().size(), 1u);
    return *reread.GetByUserId(session.UserId);
  }

  DefinitionSet definitions;
  Session session;
  // Members are built in the order they stand: `settings` takes the table, and `service` takes
  // `settings` and the definitions, so each has to stay below what it is built from.
  std::shared_ptr<Testing::MemoryTable> table = std::make_shared<Testing::MemoryTable>("LanguageSettingsTable");
  LanguageSettingsRepository settings{table};
  LocalizationService service{settings, definitions};
};

TEST_F(Localization, TheFirstLoadStoresTheDefaultLanguageAndLaterOnesAnswerIt) {
  const auto first = service.Load(session);
  ASSERT_FALSE(first.HasError());
  EXPECT_EQ(first.LanguageSettings->SelectedLanguage.DefinitionId, DefaultLanguageId);
  EXPECT_EQ(Stored().UserId, 5);
  // The first load saves once. The count is still 1 after the second load, so a load that finds a
  // record writes nothing.
  EXPECT_EQ(table->Saves, 1);

  const auto again = service.Load(session);
  EXPECT_EQ(again.LanguageSettings, first.LanguageSettings);
  EXPECT_EQ(table->Saves, 1);
}

TEST_F(Localization, AChosenLanguageIsStoredAndAnUnknownOneChangesNothing) {
  EXPECT_FALSE(service.Load(session).HasError());
  EXPECT_EQ(service.SelectUserLanguage(session, {.LanguageId = 99}).Error, UnrecognizedLanguage);
  EXPECT_EQ(Stored().SelectedLanguage.DefinitionId, DefaultLanguageId);

  EXPECT_FALSE(service.SelectUserLanguage(session, {.LanguageId = 2}).HasError());
  EXPECT_EQ(Stored().SelectedLanguage.DefinitionId, 2);
  EXPECT_EQ(service.Load(session).LanguageSettings->SelectedLanguage.DefinitionId, 2);
}

TEST_F(Localization, AChoiceWithoutARecordMakesOneAndALoadWithoutTheDefaultIsRefused) {
  // No load comes first here, so the choice itself has to make the record: `Stored()` expects one
  // row, and that row holds language 2, not the default.
  EXPECT_FALSE(service.SelectUserLanguage(session, {.LanguageId = 2}).HasError());
  EXPECT_EQ(Stored().SelectedLanguage.DefinitionId, 2);

  // Without definitions there is no default language to give, and the refused load must not leave
  // a record behind.
  DefinitionSet empty;
  LanguageSettingsRepository none{std::make_shared<Testing::MemoryTable>("LanguageSettingsTable")};
  LocalizationService bare{none, empty};
  EXPECT_EQ(bare.Load(session).Error, NoDefaultLanguage);
  EXPECT_TRUE(none.GetAll().empty());
}

class LocalizationRoad : public testing::Test, public Testing::ClientWorld {
 protected:
  LocalizationRoad() {
    world.definitions.Put(LanguageDefinition{.Id = DefaultLanguageId, .Name = "English"});
    world.definitions.Put(LanguageDefinition{.Id = 3, .Name = "Polski"});
    // The service is a member of the fixture, so the dispatcher's pointer gets a deleter that does
    // nothing; an ordinary one would try to delete a member.
    dispatcher.Add(std::shared_ptr<IService>(&service, [](IService*) {}));
    LoadAll();
  }

  LanguageSettingsRepository settings{std::make_shared<Testing::MemoryTable>("LanguageSettingsTable")};
  LocalizationService service{settings, world.definitions};
  TextsServiceFacade facade{services};
};

TEST_F(LocalizationRoad, TheClientLoadsAndChoosesThePlayersLanguage) {
  const auto loaded = facade.Ask(LocalizationActions::Load).Result();
  ASSERT_FALSE(loaded.HasError());
  ASSERT_NE(loaded.LanguageSettings, nullptr);
  EXPECT_EQ(loaded.LanguageSettings->SelectedLanguage.DefinitionId, DefaultLanguageId);

  EXPECT_EQ(facade.Ask(LocalizationActions::SelectLanguage, {.LanguageId = 99}).Result().Error, UnrecognizedLanguage);
  EXPECT_FALSE(facade.Ask(LocalizationActions::SelectLanguage, {.LanguageId = 3}).Result().HasError());
  EXPECT_EQ(facade.Ask(LocalizationActions::Load).Result().LanguageSettings->SelectedLanguage.DefinitionId, 3);
}

}  // namespace
}  // namespace Tavrin::Lumex
