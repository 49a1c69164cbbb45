import QtQuick
import Lumex

// A small notice at the bottom of the screen while the game connects to its server.
Item {
    id: root
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.bottomMargin: Theme.spacing
    width: 360
    height: 60

    Script { type: "ConnectionNotification"; fields: ({ ConnectionText: text }) }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.tray
        opacity: 0.85
    }
    Label {
        id: text
        anchors.centerIn: parent
        color: Theme.onColour
        font.pixelSize: Theme.smallTextSize
        wrapMode: Text.NoWrap
    }
}
