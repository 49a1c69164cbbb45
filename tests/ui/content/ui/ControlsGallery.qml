// Every shared control at once, for looking at the theme: lumex-prefab ControlsGallery --content tests/ui/content
import QtQuick
import Lumex

Rectangle {
    width: 1920
    height: 1080
    color: "#8cba5c"

    Row {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.spacing
        spacing: Theme.gap
        CounterPill { iconName: "Icon_Base_Capacity"; text: "204 / 300" }
        CounterPill { iconName: "Icon_Coins"; text: "12,450" }
        CounterPill { iconName: "Icon_Gem"; text: "85" }
        IconButton {}
    }

    Card {
        x: Theme.spacing
        y: Theme.spacing
        width: 560
        height: 560
        Column {
            anchors.fill: parent
            anchors.margins: Theme.spacing
            spacing: Theme.gap
            Row {
                spacing: Theme.gap
                Icon { key: "Icon_Rsc_Coal"; width: 96; height: 96 }
                Column {
                    Heading { text: "Raven Hill Mine"; width: 380 }
                    Label { text: "Level 2"; width: 380; color: Theme.muted }
                }
            }
            Item {
                width: parent.width; height: 40
                Label { text: "In stock"; color: Theme.muted; width: parent.width / 2; anchors.left: parent.left }
                Label { text: "120 / 200 <font color='#3aa757'>+50</font>"; width: parent.width / 2
                        horizontalAlignment: Text.AlignRight; anchors.right: parent.right }
            }
            ProgressBar { width: parent.width; value: 0.6 }
            Item {
                width: parent.width; height: 40
                Label { text: "Next +10"; color: Theme.muted; width: parent.width / 2; anchors.left: parent.left }
                Label { text: "24s"; width: parent.width / 2; horizontalAlignment: Text.AlignRight
                        anchors.right: parent.right }
            }
            ProgressBar { width: parent.width; value: 0.3; fill: Theme.premium }
            Button { width: parent.width; text: "Upgrade 1,200"; iconKey: "Icon_Coins" }
            Button { width: parent.width; colour: Theme.premium; text: "Refill 5"; iconKey: "Icon_Gem" }
        }
    }

    Column {
        x: 640
        y: 140
        spacing: Theme.gap
        Row {
            spacing: Theme.gap
            Button { text: "Send" }
            Button { colour: Theme.collect; text: "Collect" }
            Button { colour: Theme.premium; text: "1m 12s  3"; iconKey: "Icon_Gem" }
            Button { colour: Theme.stop; text: "Sell" }
            Button { enabled: false; text: "Locked" }
        }
        Row {
            spacing: Theme.gap
            Toggle { checked: true }
            Toggle {}
            Slider { width: 400 }
            Stars { count: 2; maximum: 3 }
            Item {
                width: 150; height: 150
                Card { anchors.fill: parent; Icon { key: "Icon_Quests"; anchors.centerIn: parent; width: 80; height: 80 } }
                Badge { count: 2; anchors.right: parent.right; anchors.top: parent.top; anchors.margins: -12 }
            }
        }
        Toast { text: "Not enough room in the warehouse"; iconName: "Icon_Base_Capacity" }
    }

    Tray {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 420
        title: "Coal from Raven Hill Mine"
        Row {
            spacing: 2 * Theme.gap
            Repeater {
                model: [["Old Ember", 0, "collect", "Collect"], ["Prairie Queen", 1, "premium", "1m 12s  3"],
                        ["Blue Heron", 2, "go", "Send"], ["Golden Ember", 3, "go", "Send"]]
                Card {
                    width: 380
                    height: 300
                    Rectangle {
                        width: parent.width; height: 56; radius: Theme.radius
                        color: Theme.rarityColour(modelData[1])
                        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: Theme.radius; color: parent.color }
                        Label { text: modelData[0]; color: Theme.onColour; font.pixelSize: Theme.smallTextSize
                                anchors.verticalCenter: parent.verticalCenter; x: Theme.gap; width: 260 }
                        Stars { count: 2; maximum: 2; anchors.right: parent.right; anchors.rightMargin: Theme.gap
                                anchors.verticalCenter: parent.verticalCenter }
                    }
                    Row {
                        y: 76; x: Theme.spacing; spacing: Theme.gap
                        Icon { key: "Icon_Depot"; width: 130; height: 100 }
                        Icon { key: "Icon_Rsc_Coal"; width: 48; height: 48; anchors.verticalCenter: parent.verticalCenter }
                        Heading { text: "" + (30 + index * 5); anchors.verticalCenter: parent.verticalCenter }
                    }
                    Button {
                        colour: Theme[modelData[2]]; text: modelData[3]
                        iconKey: modelData[2] === "premium" ? "Icon_Gem" : ""
                        anchors.bottom: parent.bottom; anchors.bottomMargin: Theme.spacing
                        anchors.horizontalCenter: parent.horizontalCenter; width: parent.width - 2 * Theme.spacing
                    }
                }
            }
        }
    }
}
