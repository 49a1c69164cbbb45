import QtQuick
import Lumex

// What covers the game while it loads: the railway's name over a strip of track, the bar, what is being done, and
// the player's id and the game's version at the foot. It swallows every press.
Rectangle {
    id: overlay
    anchors.fill: parent
    color: Theme.tray

    Script { type: "LoadingOverlay"; fields: ({ progressBar: bar, loadingInfoText: info, playerIdText: playerId }) }
    Script { type: "VersionWidget"; fields: ({ versionText: version }) }

    MouseArea { anchors.fill: parent }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: parent.height * 0.38
        color: Theme.grass
    }
    Row {
        id: sleepers
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height * 0.62 - height / 2
        spacing: 26
        Repeater {
            model: Math.ceil(overlay.width / 60) + 1
            Rectangle { width: 34; height: 70; radius: 6; color: Theme.muted }
        }
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        y: sleepers.y + 12
        height: 10
        color: Theme.lip
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        y: sleepers.y + sleepers.height - 22
        height: 10
        color: Theme.lip
    }
    Icon {
        key: "Icon_Train"
        width: 150
        height: 150
        x: (overlay.width - width) * Math.max(0, Math.min(1, bar.value))
        y: sleepers.y - height + 30
    }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height * 0.2
        spacing: Theme.spacing
        Heading {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Lumex"
            color: Theme.card
            font.pixelSize: 120
            Component.onCompleted: ToastRoom.keepClear(this)
            Component.onDestruction: ToastRoom.release(this)
        }
    }

    Card {
        id: panel
        width: 980
        height: 190
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: foot.top
        anchors.bottomMargin: Theme.spacing * 2

        Label {
            id: info
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: Theme.spacing
            height: 56
            horizontalAlignment: Text.AlignHCenter
        }
        // The bar as code drives it: a slider that takes no input.
        Item {
            id: bar
            readonly property string kind: "Slider"
            property real from: 0
            property real to: 1
            property real value: 0
            signal moved()
            enabled: false
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Theme.spacing
            anchors.bottomMargin: Theme.spacing + Theme.lipHeight
            height: 40
            ProgressBar {
                anchors.fill: parent
                value: bar.value
                fill: Theme.go
            }
        }
    }

    Item {
        id: foot
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.spacing
        height: 44
        Label {
            id: playerId
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width / 2
            color: Theme.card
            font.pixelSize: Theme.smallTextSize
            horizontalAlignment: Text.AlignLeft
        }
        Label {
            id: version
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width / 2
            color: Theme.card
            font.pixelSize: Theme.smallTextSize
            horizontalAlignment: Text.AlignRight
        }
    }
}
