// Makes scene objects of prefabs: QML files found by asset key. Every item of a prefab becomes an object, named by its
// objectName or its id; a control's kind brings its widget; Script attaches a behaviour and fills its fields; Animator
// and Timeline attach theirs. Whatever is wrong with a prefab is one PrefabError that names key, file and field.
#pragma once

#include <map>
#include <memory>
#include <string>

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QStringList>
#include <QUrl>

#include "engine/assets/asset_catalog.h"
#include "engine/scene/behaviour_types.h"
#include "engine/scene/frame_loop.h"

namespace Tavrin {

class PrefabLoader final : public IPrefabSource {
 public:
  // With `skipUnknownScripts`, a Script that names no known behaviour is left out with a warning.
  PrefabLoader(QQmlEngine& engine, QQuickItem& canvas, const AssetCatalog& catalog, const BehaviourTypes& behaviours,
               bool skipUnknownScripts = false);
  ~PrefabLoader() override;

  SceneObject& Instantiate(std::string_view key, Scene& scene, SceneObject* parent) override;
  void CompileAhead(std::string_view key) override;
  const BehaviourTypes* Types() const override { return &behaviours; }

 private:
  QQmlComponent& ComponentOf(const std::string& key, const std::filesystem::path& file);

  QQmlEngine& engine;
  QPointer<QQuickItem> canvas;
  const AssetCatalog& catalog;
  const BehaviourTypes& behaviours;
  bool skipUnknownScripts;
  std::map<std::filesystem::path, std::unique_ptr<QQmlComponent>> components;
  // Compiled on the QML engine's loading thread ahead of their first use; each holds its compiled file in the
  // engine's keeping, where the component made for it when it is used finds it.
  std::map<std::filesystem::path, std::unique_ptr<QQmlComponent>> ahead;
  // The ids that each QML file declares, by file, for naming the items made from it.
  std::map<QUrl, QStringList> declaredIds;
};

}  // namespace Tavrin
