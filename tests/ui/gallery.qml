// Every shared control at once, on the reference frame scaled to the window, for looking at the theme.
import QtQuick
import Lumex.Controls

Rectangle {
    id: root
    color: "#8cba5c"
    width: 1280
    height: 720

    Item {
        id: frame
        width: 1920
        height: 1080
        scale: Math.min(root.width / 1920, root.height / 1080)
        transformOrigin: Item.TopLeft
        x: (root.width - width * scale) / 2
        y: (root.height - height * scale) / 2

        Row {
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: Theme.padding
            spacing: Theme.gap
            CounterPill { icon: "Icon_Base_Capacity"; text: "204 / 300" }
            CounterPill { icon: "Icon_Coins"; text: "12,450" }
            CounterPill { icon: "Icon_Gem"; text: "85" }
            IconButton {}
        }

        Card {
            x: Theme.padding
            y: Theme.padding
            width: 560
            height: 600
            Column {
                anchors.fill: parent
                anchors.margins: Theme.padding
                spacing: Theme.gap
                Row {
                    spacing: Theme.gap
                    Icon { key: "Icon_Rsc_Coal"; width: 96; height: 96 }
                    Column {
                        Heading { text: "Raven Hill Mine"; width: 380 }
                        Caption { text: "Level 2"; width: 380 }
                    }
                }
                Item {
                    width: parent.width; height: 40
                    Caption { text: "In stock"; anchors.left: parent.left }
                    Caption { strong: true; text: "120 / 200 <font color='#3aa757'>+50</font>"; anchors.right: parent.right }
                }
                ProgressBar { width: parent.width; value: 0.6 }
                Item {
                    width: parent.width; height: 40
                    Caption { text: "Next +10"; anchors.left: parent.left }
                    Caption { strong: true; text: "24s"; anchors.right: parent.right }
                }
                ProgressBar { width: parent.width; value: 0.3; fill: Theme.premium }
                Button { width: parent.width; text: "Upgrade"; amount: "1,200"; icon: "Icon_Coins" }
                Button { width: parent.width; kind: "premium"; text: "Refill"; amount: "5"; icon: "Icon_Gem" }
            }
        }

        Column {
            x: 640
            y: 140
            spacing: Theme.gap
            Row {
                spacing: Theme.gap
                Button { text: "Send" }
                Button { kind: "collect"; text: "Collect" }
                Button { kind: "premium"; amount: "1m 12s  3"; icon: "Icon_Gem" }
                Button { kind: "stop"; text: "Sell" }
                Button { enabled: false; text: "Locked" }
            }
            Row {
                spacing: Theme.gap
                Toggle { checked: true }
                Toggle {}
                Slider { value: 0.7 }
                Stars { count: 2; maximum: 3 }
                Item {
                    width: 150; height: 150
                    Card { anchors.fill: parent; Icon { key: "Icon_Quests"; anchors.centerIn: parent; width: 80; height: 80 } }
                    Badge { count: 2; anchors.right: parent.right; anchors.top: parent.top; anchors.margins: -12 }
                }
            }
            Toast { text: "Not enough room in the warehouse"; icon: "Icon_Base_Capacity" }
        }

        Tray {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 420
            title: "Coal from Raven Hill Mine"
            Row {
                spacing: Theme.gap * 2
                Repeater {
                    model: [["Old Ember", 0, "collect", "Collect"], ["Prairie Queen", 1, "premium", ""],
                            ["Blue Heron", 2, "go", "Send"], ["Golden Ember", 3, "go", "Send"]]
                    Card {
                        width: 380
                        height: 300
                        Rectangle {
                            width: parent.width; height: 56; radius: Theme.radius
                            color: Theme.rarityColour(modelData[1])
                            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: Theme.radius; color: parent.color }
                            Heading { text: modelData[0]; onColour: true; font.pixelSize: Theme.textBody
                                      anchors.verticalCenter: parent.verticalCenter; x: Theme.gap; width: 260 }
                            Stars { count: 2; maximum: 2; anchors.right: parent.right; anchors.rightMargin: Theme.gap
                                    anchors.verticalCenter: parent.verticalCenter }
                        }
                        Row {
                            y: 76; x: Theme.padding; spacing: Theme.gap
                            Icon { key: "Icon_Depot"; width: 130; height: 100 }
                            Icon { key: "Icon_Rsc_Coal"; width: 48; height: 48; anchors.verticalCenter: parent.verticalCenter }
                            Heading { text: "" + (30 + index * 5); anchors.verticalCenter: parent.verticalCenter }
                        }
                        Button {
                            kind: modelData[2]; text: modelData[3]
                            amount: modelData[3] === "" ? "1m 12s  3" : ""; icon: modelData[3] === "" ? "Icon_Gem" : ""
                            anchors.bottom: parent.bottom; anchors.bottomMargin: Theme.padding
                            anchors.horizontalCenter: parent.horizontalCenter; width: parent.width - Theme.padding * 2
                        }
                    }
                }
            }
        }

        DialogFrame {
            visible: false
            title: "Upgrade the warehouse"
        }
    }
}
