import QtQuick
import Lumex

// The screen itself shows nothing: the loading overlay over it tells how far the loading has come.
Item {
    anchors.fill: parent
    Script { type: "LoadingView" }
}
