import QtQuick
import Lumex
import Lumex.Widgets

// One train of the depot, on its rarity's colour: its name, picture, class, cargo and evolution stars; a train still
// to be won is dimmed and says so.
Item {
    id: root
    width: 360
    height: 400

    Script {
        type: "TrainCardPoolable"
        fields: ({ thumbnailImage: picture, nameTxt: name, btn: card, trainClassIcon: classIcon,
                   upgradeButtonAnimator: upgradeMark, trainCardAnimator: look, ownedGroup: owned,
                   cargoComponent: cargo, evolutionStarsWidget: stars, notOwnedOverlay: notOwned,
                   starLevelWidget: starLevel, rarityTint: tint })
    }
    StateAnimator {
        id: upgradeMark
        parameters: [{ Name: "Upgrade_Available" }, { Name: "Upgrade_NotAvailable" }]
        layers: [{
            Name: "Mark", Entry: "Hidden",
            States: [{ Name: "Hidden", Tag: "" }, { Name: "Shake", Tag: "available" }],
            Transitions: [{ From: "Any", To: "Shake", Trigger: "Upgrade_Available" },
                          { From: "Any", To: "Hidden", Trigger: "Upgrade_NotAvailable" }]
        }]
    }
    StateAnimator {
        id: look
        parameters: [{ Name: "Select" }, { Name: "Deselect" }]
        layers: [{
            Name: "Card", Entry: "Normal",
            States: [{ Name: "Normal", Tag: "" }, { Name: "Selected", Tag: "selected" }],
            Transitions: [{ From: "Any", To: "Selected", Trigger: "Select" }, { From: "Any", To: "Normal", Trigger: "Deselect" }]
        }]
    }
    // Carries the rarity's colour, which the header takes.
    Icon { id: tint; visible: false; tint: Theme.neutral }
    readonly property color rarityColour: tint.tint

    Card {
        anchors.fill: parent

        // The whole card takes the press; its face stays the card's own.
        Button {
            id: card
            anchors.fill: parent
            colour: "transparent"
            Script { type: "UIButton" }
            Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
        }
        Rectangle {
            id: header
            width: parent.width
            height: 64
            radius: Theme.radius
            color: root.rarityColour
            Rectangle { width: parent.width; height: parent.radius; anchors.bottom: parent.bottom; color: parent.color }
            Label {
                id: name
                x: Theme.gap
                width: parent.width - 2 * Theme.gap - classIcon.width
                height: parent.height
                color: Theme.onColour
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
            }
            AddressableIcon {
                id: classIcon
                anchors.right: parent.right
                anchors.rightMargin: Theme.gap
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                height: 44
            }
        }
        Rectangle {
            anchors.fill: parent
            anchors.bottomMargin: Theme.lipHeight
            radius: Theme.radius
            color: "transparent"
            border.width: 5
            border.color: Theme.gold
            visible: look.tag === "selected"
        }
        AddressableIcon {
            id: picture
            anchors.horizontalCenter: parent.horizontalCenter
            y: header.height + 12
            width: 280
            height: 180
            opacity: notOwned.visible ? 0.45 : 1
        }
        Item {
            id: owned
            anchors.left: parent.left
            anchors.right: parent.right
            y: picture.y + picture.height + 8
            height: 110
            Item {
                id: stars
                anchors.horizontalCenter: parent.horizontalCenter
                width: starRow.width
                height: 40
                Script { type: "EvolutionStarsWidget" }
                Row {
                    id: starRow
                    spacing: 6
                    AddressableIcon { id: star1; width: 40; height: 40; Script { type: "EvolutionStar"; fields: ({ icon: star1 }) } }
                    AddressableIcon { id: star2; width: 40; height: 40; Script { type: "EvolutionStar"; fields: ({ icon: star2 }) } }
                    AddressableIcon { id: star3; width: 40; height: 40; Script { type: "EvolutionStar"; fields: ({ icon: star3 }) } }
                }
            }
        }
        Row {
            id: cargoRow
            anchors.horizontalCenter: parent.horizontalCenter
            y: picture.y + picture.height + 56
            spacing: 8
            Item {
                id: cargo
                width: cargoLine.width
                height: 44
                Script { type: "TrainAttributeComponent"; fields: ({ currentTxt: current, maxTxt: top }) }
                Row {
                    id: cargoLine
                    spacing: 6
                    Icon { key: "Icon_Base_Capacity"; width: 40; height: 40; anchors.verticalCenter: parent.verticalCenter }
                    Label { id: current; anchors.verticalCenter: parent.verticalCenter; wrapMode: Text.NoWrap }
                    Label { text: "/"; color: Theme.muted; anchors.verticalCenter: parent.verticalCenter }
                    Label { id: top; color: Theme.muted; anchors.verticalCenter: parent.verticalCenter; wrapMode: Text.NoWrap }
                }
            }
        }
        // The owned train's star level on a star: gold at the top of its evolution.
        Item {
            id: starLevel
            anchors.left: parent.left
            anchors.top: header.bottom
            anchors.margins: Theme.gap
            width: 60
            height: 60
            // The look, not the badge itself, follows the animator: a hidden badge would never hear it.
            readonly property bool shown: badgeLook.layerStates[1] === "Shown"
            Script {
                type: "StarLevelWidget"
                fields: ({ animator: badgeLook, premiumLevelTxt: premiumLevel, standardLevelTxt: standardLevel })
            }
            StateAnimator {
                id: badgeLook
                parameters: [{ Name: "IsPremium", Kind: "Bool" }, { Name: "IsFull", Kind: "Bool" },
                             { Name: "TextVisible", Kind: "Bool" }]
                layers: [{
                    Name: "Fill", Entry: "Standard",
                    States: [{ Name: "Standard", Tag: "" }, { Name: "Full", Tag: "full" }],
                    Transitions: [{ From: "Standard", To: "Full", Conditions: [{ Parameter: "IsFull", Test: "IsTrue" }] },
                                  { From: "Full", To: "Standard", Conditions: [{ Parameter: "IsFull", Test: "IsFalse" }] }]
                }, {
                    Name: "Text", Entry: "Hidden",
                    States: [{ Name: "Hidden", Tag: "" }, { Name: "Shown", Tag: "" }],
                    Transitions: [{ From: "Hidden", To: "Shown", Conditions: [{ Parameter: "TextVisible", Test: "IsTrue" }] },
                                  { From: "Shown", To: "Hidden", Conditions: [{ Parameter: "TextVisible", Test: "IsFalse" }] }]
                }, {
                    Name: "Kind", Entry: "Standard",
                    States: [{ Name: "Standard", Tag: "" }, { Name: "Premium", Tag: "" }],
                    Transitions: [{ From: "Standard", To: "Premium", Conditions: [{ Parameter: "IsPremium", Test: "IsTrue" }] },
                                  { From: "Premium", To: "Standard", Conditions: [{ Parameter: "IsPremium", Test: "IsFalse" }] }]
                }]
            }
            Icon {
                anchors.fill: parent
                visible: starLevel.shown
                key: badgeLook.tag === "full" ? "Icon_LevelStar_Gold" : "Icon_LevelStar_Gold_Empty"
            }
            Label {
                id: standardLevel
                anchors.centerIn: parent
                anchors.verticalCenterOffset: 3
                visible: starLevel.shown && badgeLook.layerStates[2] !== "Premium"
                color: badgeLook.tag === "full" ? Theme.ink : Theme.onColour
                font.pixelSize: Theme.smallTextSize
                wrapMode: Text.NoWrap
            }
            Label {
                id: premiumLevel
                anchors.centerIn: parent
                anchors.verticalCenterOffset: 3
                visible: starLevel.shown && badgeLook.layerStates[2] === "Premium"
                color: Theme.premium
                font.pixelSize: Theme.smallTextSize
                wrapMode: Text.NoWrap
            }
        }
        // The train can take a star level or evolve.
        Rectangle {
            visible: upgradeMark.tag === "available" && owned.visible
            anchors.right: parent.right
            anchors.top: header.bottom
            anchors.margins: Theme.gap
            width: 52
            height: 52
            radius: 26
            color: Theme.go
            border.color: Theme.card
            border.width: 4
            Label { anchors.centerIn: parent; text: "▲"; color: Theme.onColour; font.pixelSize: Theme.smallTextSize }
        }
        Item {
            id: notOwned
            anchors.left: parent.left
            anchors.right: parent.right
            y: picture.y + picture.height + 4
            height: 48
            Rectangle {
                anchors.centerIn: parent
                width: lockText.implicitWidth + 2 * Theme.spacing
                height: 48
                radius: 24
                color: Theme.tray
                Label {
                    id: lockText
                    anchors.centerIn: parent
                    text: "Not yet yours"
                    color: Theme.onColour
                    font.pixelSize: Theme.smallTextSize
                    wrapMode: Text.NoWrap
                }
            }
        }
    }
}
