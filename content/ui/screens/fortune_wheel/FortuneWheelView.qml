import QtQuick
import Lumex
import Lumex.Widgets

// The fortune wheel: the title, the counters and the close at the top; the mayor and his word on the left; the wheel
// shown with its side panel; the two wheels' tabs at the bottom; confetti over all of it for a jackpot.
Item {
    id: root
    anchors.fill: parent

    Script {
        type: "FortuneWheelView"
        fields: ({ closeScreenBtn: close, currencyWidgetController: currencies, questGiverWidget: giver,
                   openPremiumWheelButton: premiumTab, openFreeWheelButton: freeTab,
                   premiumWheelContentComponent: premiumPanel, freeWheelContentComponent: freePanel,
                   confettiParticles: confetti })
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.tray }
            GradientStop { position: 1; color: Theme.trayLip }
        }
        MouseArea { anchors.fill: parent }
    }

    Row {
        x: Theme.spacing
        y: Theme.spacing
        height: Theme.controlHeight
        spacing: Theme.gap
        Icon { key: "Icon_Wheel"; width: 64; height: 64; anchors.verticalCenter: parent.verticalCenter }
        Heading {
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.onColour
            wrapMode: Text.NoWrap
            Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/FortuneWheel/Title" }) }
        }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacing
        y: Theme.spacing
        height: Theme.controlHeight
        spacing: Theme.gap
        CurrencyBar { id: currencies; objectName: "WheelCurrencies"; currencies: [10, 9]; anchors.verticalCenter: parent.verticalCenter }
        IconButton { id: close; objectName: "FortuneWheelClose"; anchors.verticalCenter: parent.verticalCenter; Script { type: "UIButton" } }
    }

    Item {
        id: stage
        y: Theme.spacing + Theme.controlHeight
        width: parent.width
        height: parent.height - y - Theme.controlHeight - 2 * Theme.spacing
        Item {
            id: middle
            x: giverColumn.x + giverColumn.width
            width: parent.width - x
            height: parent.height
            FortuneWheelPanel { id: premiumPanel; premium: true }
            FortuneWheelPanel { id: freePanel; premium: false; visible: false }
        }
    }

    // The mayor and his word.
    Column {
        id: giverColumn
        x: Theme.spacing
        y: stage.y + Theme.spacing
        width: Math.min(380, root.width * 0.2)
        spacing: Theme.gap
        Item {
            id: giver
            width: 200
            height: 200
            anchors.horizontalCenter: parent.horizontalCenter
            Script { type: "QuestGiverWidget"; fields: ({ questGiverAnimatorRoot: figureRoot, hintWidget: hint, toggleButton: tapGiver }) }
            Rectangle { anchors.fill: parent; radius: width / 2; color: Theme.premium; opacity: 0.25 }
            Item { id: figureRoot; anchors.fill: parent }
            Button { id: tapGiver; anchors.fill: parent; opacity: 0; Script { type: "UIButton" } }
            Icon { id: hintMark; key: "Icon_Info"; width: 40; height: 40; anchors.right: parent.right; anchors.top: parent.top }
        }
        Item {
            id: hint
            width: parent.width
            height: bubble.opened > 0 ? bubbleBox.height * bubble.opened : 0
            clip: true
            Script { type: "QuestGiverHintWidget"; fields: ({ toolTipAnimator: bubble, hintIcon: hintMark, nameText: npcName, hintText: hintText }) }
            StateAnimator {
                id: bubble
                parameters: [{ Name: "Show" }, { Name: "Hide" }]
                layers: [{
                    Name: "Bubble", Entry: "Closed",
                    States: [
                        { Name: "Closed", Tag: "" },
                        { Name: "Open", Tag: "open", Duration: 0.2, Next: "Opened" },
                        { Name: "Opened", Tag: "opened" },
                        { Name: "Close", Tag: "close", Duration: 0.15, Next: "Closed" }
                    ],
                    Transitions: [{ From: "Any", To: "Open", Trigger: "Show" }, { From: "Any", To: "Close", Trigger: "Hide" }]
                }]
                readonly property real opened: tag === "open" ? progress : tag === "opened" ? 1 : tag === "close" ? 1 - progress : 0
            }
            Rectangle {
                id: bubbleBox
                width: parent.width
                height: bubbleText.height + 2 * Theme.gap
                radius: Theme.smallRadius
                color: Theme.card
                Column {
                    id: bubbleText
                    x: Theme.gap
                    y: Theme.gap
                    width: parent.width - 2 * Theme.gap
                    Label {
                        id: npcName
                        width: parent.width
                        color: Theme.muted
                        font.pixelSize: Theme.smallTextSize
                        wrapMode: Text.NoWrap
                        Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/FortuneWheel/Mayor" }) }
                    }
                    Label { id: hintText; objectName: "FortuneWheelHint"; width: parent.width; font.pixelSize: Theme.smallTextSize; wrapMode: Text.WordWrap }
                }
            }
        }
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.spacing
        spacing: Theme.spacing
        Button {
            id: premiumTab
            objectName: "FortuneWheelPremiumTab"
            width: 300
            colour: Theme.gold
            // The other wheel's tab keeps its light caption readable.
            dimmedColour: Theme.muted
            Script { type: "UIButton"; fields: ({ label: premiumLabel }) }
            Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
            Label { id: premiumLabel; anchors.centerIn: parent; anchors.verticalCenterOffset: -Theme.lipHeight / 2; wrapMode: Text.NoWrap
                Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/FortuneWheel/PremiumTab" }) } }
        }
        Button {
            id: freeTab
            objectName: "FortuneWheelFreeTab"
            width: 300
            colour: Theme.gold
            // The other wheel's tab keeps its light caption readable.
            dimmedColour: Theme.muted
            Script { type: "UIButton"; fields: ({ label: freeLabel }) }
            Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
            Label { id: freeLabel; anchors.centerIn: parent; anchors.verticalCenterOffset: -Theme.lipHeight / 2; wrapMode: Text.NoWrap
                Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/FortuneWheel/FreeTab" }) } }
        }
    }

    Particles {
        id: confetti
        anchors.horizontalCenter: parent.horizontalCenter
        y: 0
        width: parent.width
        height: 10
    }
}
