import QtQuick
import Lumex

// A stage's cut scene: the map alone between two dark bands, as at the pictures.
Item {
    id: root
    anchors.fill: parent
    Script { type: "CutSceneView" }
    Rectangle { width: parent.width; height: parent.height * 0.1; color: Theme.ink }
    Rectangle { width: parent.width; height: parent.height * 0.1; anchors.bottom: parent.bottom; color: Theme.ink }
}
