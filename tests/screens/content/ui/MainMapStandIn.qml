import QtQuick
import Lumex

// What stands for the main map under the screens in tests: nothing to see.
Item {
    anchors.fill: parent
    Script { type: "StandInView" }
}
