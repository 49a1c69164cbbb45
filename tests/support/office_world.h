// Continent 11 of two maps with a branch office on each, over a server world: the player stands on the first map,
// whose last mini-zone holds an office of 40 gold; the second map's office is free. The office service's tests and the
// office screen's share it.
#pragma once

#include "server/branch_office/branch_office_service.h"
#include "server/map/continent_service.h"
#include "support/server_world.h"

namespace Tavrin::Lumex::Testing {

// These ids belong to definitions; the map and office rows made from them get ids of their own,
// read back through first->Id and OfficeOnMap.
constexpr Id OfficeDefinition = 800;
constexpr Id FreeOfficeDefinition = 801;
constexpr Id FirstMap = 900;
constexpr Id SecondMap = 901;

struct OfficeWorld {
  explicit OfficeWorld(ServerWorld& world) : world(world) {
    BranchOfficeDefinition office;
    office.Id = OfficeDefinition;
    office.Name = "Colorado office";
    office.UnlockPrice = {MakeTransaction(Gold, 40)};
    world.definitions.Put(office);
    BranchOfficeDefinition free;
    free.Id = FreeOfficeDefinition;
    world.definitions.Put(free);
    // Spawn 520 selects the priced office 800 and spawn 521 the free one 801. The next loop puts
    // 520 on map 900 and 521 on map 901, so a changed spawn id has to change in both loops.
    for (const auto& [spawnId, officeId] : {std::pair{520, OfficeDefinition}, {521, FreeOfficeDefinition}}) {
      SpawnDefinition spawn;
      spawn.Id = spawnId;
      spawn.Type = "BranchOffice";
      spawn.Selection = officeId;
      world.definitions.Put(spawn);
    }
    for (const auto& [mapId, spawnId] : {std::pair{FirstMap, 520}, {SecondMap, 521}}) {
      MapDefinition map;
      map.Id = mapId;
      ZoneDefinition zone{.Name = "Zone", .IsUnlocked = true};
      zone.MiniZoneDefinitions = {MiniZoneDefinition{.Name = "End", .BranchOffices = {spawnId}}};
      // The office sits in the unlocked first zone; the second zone asks for level 5 and holds no
      // mini-zones.
      map.ZoneDefinitions = {zone, ZoneDefinition{.Name = "Heights", .LevelRequirement = 5}};
      world.definitions.Put(map);
    }
    ContinentDefinition continent;
    continent.Id = 950;
    continent.MapDefinitions = {FirstMap, SecondMap};
    world.definitions.Put(continent);

    maps.Load();
    continents.Load();
    offices.Load();
    // The office creator is registered before CreateMap runs, since creating the map is what gives
    // it its office; OfficeOnMap would otherwise find none.
    mapCreator.AddDestinations(creator);
    const auto first = mapCreator.CreateMap(world.session, FirstMap, 11);
    // This replaces the map 21 that ServerWorld put in the session, so the player now stands on
    // the created map.
    world.session.ActiveMapId = first->Id;
    // The continent row is written straight into the table under id 11, the session's active
    // continent. It lists the first map alone, as the second has a definition but no row yet.
    SerializableDataTable<Continent>::Records records;
    records.insert_or_assign(
        11, std::make_shared<Continent>(
                Continent{.Id = 11, .UserId = 1, .Definition = 950, .Maps = {first->Id}, .ActiveMap = first->Id}));
    continents.Table() = SerializableDataTable<Continent>(std::move(records), 11, -1);
    // 100 gold pays for the office of 40 and leaves 60.
    world.SetBalance(Gold, 100);
  }

  // at(0) throws when the map has no office, so a wrong id stops the test here.
  Id OfficeOnMap(Id mapId) const { return offices.GetByMapId(mapId).at(0)->Id; }

  // Held by reference, so the ServerWorld must outlive this struct. The members below are built in
  // the order declared, each from those above it.
  ServerWorld& world;
  MapRepository maps{std::make_shared<MemoryTable>("MapTable")};
  ContinentRepository continents{std::make_shared<MemoryTable>("ContinentTable")};
  BranchOfficeRepository offices{std::make_shared<MemoryTable>("BranchOfficesTable")};
  MapCreator mapCreator{maps, world.definitions, world.minesCreator};
  BranchOfficeCreator creator{offices, world.definitions};
  BranchOfficeCompleter completer{continents, maps, mapCreator, world.definitions};
  BranchOfficeService service{{offices, world.keeper, world.definitions, completer, world.stock, world.analytics}};
};

}  // namespace Tavrin::Lumex::Testing
