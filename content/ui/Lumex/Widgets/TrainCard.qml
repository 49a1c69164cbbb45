import QtQuick
import Lumex

// One train of a destination's list: its name on the rarity colour, its picture, and one face at a time: what it would
// carry and its send button, its trip under way with the speed-up button, or what it brought and the collect button.
// A destination's card is this one under its own key, with the behaviour its list expects.
Item {
    id: root
    width: 400
    height: 310
    readonly property string face: animator.tag
    property string widgetType: "TrainDestinationAnimationWidget"
    // Whether a trip under way can be finished at once from the card.
    property bool speedupOffered: true

    Script {
        type: root.widgetType
        fields: ({ trainName: name, trainImage: picture, collectCurrencyWidget: brought, battlePassCurrencyWidget: points,
                   collectButton: collect, onboardingTargetTrainWidget: cardTarget,
                   onboardingTargetCollectButton: collectTarget, onboardingTargetSendButton: sendTarget,
                   widgetAnimator: animator, progressBar: progress, currencyWidget: cargo,
                   trainRarityHeaderComponent: rarity, trainWidgetButton: whole, sendTrain: send,
                   speedupTrainButton: speedup, timer: tripTime, textStyleChanger: speedup.priceStyle })
    }
    // The tutorial's handle on the whole card; those on its send and collect buttons stand in the buttons.
    Script { id: cardTarget; type: "OnboardingTargetComponent" }
    StateAnimator {
        id: animator
        parameters: [{ Name: "Default" }, { Name: "DeliveryDecline" }, { Name: "Timer" }, { Name: "TimerStatic" },
                     { Name: "Collect" }, { Name: "CollectStatic" }, { Name: "CollectToDefault" },
                     { Name: "DeliveryConfirmStatic" }, { Name: "DeliveryConfirm" }, { Name: "Speedup" },
                     { Name: "SpeedupStatic" }, { Name: "SpeedupDecline" }, { Name: "SpeedupToDefault" }]
        layers: [{
            Name: "Card", Entry: "Default",
            States: [
                { Name: "Default", Tag: "idle" },
                { Name: "DeliveryDecline", Tag: "idle", Duration: 0.15, Next: "Default" },
                { Name: "DeliveryConfirm", Tag: "confirm", Duration: 0.15, Next: "DeliveryConfirmStatic" },
                { Name: "DeliveryConfirmStatic", Tag: "confirm" },
                { Name: "Timer", Tag: "timer", Duration: 0.25 },
                { Name: "TimerStatic", Tag: "timer" },
                { Name: "Speedup", Tag: "speedup", Duration: 0.15, Next: "SpeedupStatic" },
                { Name: "SpeedupStatic", Tag: "speedup" },
                { Name: "SpeedupDecline", Tag: "timer", Duration: 0.15, Next: "Timer" },
                { Name: "Collect", Tag: "collect", Duration: 0.25 },
                { Name: "CollectStatic", Tag: "collect" },
                { Name: "CollectToDefault", Tag: "idle", Duration: 0.25, Next: "Default" },
                { Name: "SpeedupToDefault", Tag: "idle", Duration: 0.25, Next: "Default" }
            ],
            Transitions: [
                { From: "Any", To: "Default", Trigger: "Default" },
                { From: "Any", To: "DeliveryDecline", Trigger: "DeliveryDecline" },
                { From: "Any", To: "DeliveryConfirm", Trigger: "DeliveryConfirm" },
                { From: "Any", To: "DeliveryConfirmStatic", Trigger: "DeliveryConfirmStatic" },
                { From: "Any", To: "Timer", Trigger: "Timer" },
                { From: "Any", To: "TimerStatic", Trigger: "TimerStatic" },
                { From: "Any", To: "Speedup", Trigger: "Speedup" },
                { From: "Any", To: "SpeedupStatic", Trigger: "SpeedupStatic" },
                { From: "Any", To: "SpeedupDecline", Trigger: "SpeedupDecline" },
                { From: "Any", To: "Collect", Trigger: "Collect" },
                { From: "Any", To: "CollectStatic", Trigger: "CollectStatic" },
                { From: "Any", To: "CollectToDefault", Trigger: "CollectToDefault" },
                { From: "Any", To: "SpeedupToDefault", Trigger: "SpeedupToDefault" }
            ]
        }]
    }

    // A card whose send or speed-up face is open stands a little higher.
    transform: Translate { y: root.face === "confirm" || root.face === "speedup" ? -14 : 0 }

    Card {
        anchors.fill: parent

        // The whole card: a tap opens or closes its send or speed-up face.
        Button {
            id: whole
            anchors.fill: parent
            opacity: 0
            Script { type: "UIButton" }
        }

        Icon { id: tint; visible: false; tint: Theme.neutral; Script { id: rarity; type: "TrainRarityHeaderComponent"; fields: ({ headerImage: tint }) } }
        Rectangle {
            id: header
            width: parent.width
            height: 62
            radius: Theme.radius
            color: tint.tint
            Rectangle { width: parent.width; height: parent.radius; anchors.bottom: parent.bottom; color: parent.color }
            Label {
                id: name
                x: Theme.gap
                width: parent.width - 2 * Theme.gap - (points.visible ? points.width : 0)
                height: parent.height
                color: Theme.onColour
                font.pixelSize: Theme.smallTextSize + 2
                wrapMode: Text.NoWrap
            }
        }
        Rectangle {
            anchors.fill: parent
            anchors.bottomMargin: Theme.lipHeight
            radius: Theme.radius
            color: "transparent"
            border.width: 5
            border.color: Theme.gold
            visible: root.face === "confirm" || root.face === "speedup"
        }

        AddressableIcon {
            id: picture
            x: Theme.gap
            y: header.height + 8
            width: 170
            height: 120
        }

        // What the train would load, or is bringing.
        Item {
            id: cargo
            Script { type: "ShownByTag"; fields: ({ animator: animator, tags: ["idle", "confirm", "timer", "speedup"] }) }
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacing
            y: header.height + 20
            width: 170
            height: 64
            Script { type: "CurrencyWidget"; fields: ({ uiIconStrokeGroup: cargoIcon, amount: cargoAmount, fadeGroup: cargoFade }) }
            Group {
                id: cargoFade
                anchors.fill: parent
                IconStrokeGroup { id: cargoIcon; width: 56; height: 56; anchors.verticalCenter: parent.verticalCenter }
                Label {
                    id: cargoAmount
                    anchors.left: cargoIcon.right
                    anchors.leftMargin: Theme.gap / 2
                    anchors.right: parent.right
                    height: parent.height
                    font.pixelSize: Theme.headingSize
                    wrapMode: Text.NoWrap
                    // A long trip shows its destination's name here and under the collect, which must shrink to fit
                    // as an amount need not; rich text would not shrink.
                    textFormat: Text.StyledText
                }
            }
        }
        Row {
            Script { type: "ShownByTag"; fields: ({ animator: animator, tags: ["idle", "confirm"] }) }
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacing
            y: header.height + 88
            spacing: 6
            Icon { key: "Icon_Clock"; width: 32; height: 32; anchors.verticalCenter: parent.verticalCenter }
            Label { id: tripTime; color: Theme.muted; font.pixelSize: Theme.smallTextSize; wrapMode: Text.NoWrap }
        }

        // What the trip brought.
        Item {
            id: brought
            Script { type: "ShownByTag"; fields: ({ animator: animator, tags: ["collect"] }) }
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacing
            y: header.height + 20
            width: 170
            height: 64
            Script { type: "CurrencyWidget"; fields: ({ uiIconStrokeGroup: broughtIcon, amount: broughtAmount, fadeGroup: broughtFade }) }
            Group {
                id: broughtFade
                anchors.fill: parent
                IconStrokeGroup { id: broughtIcon; width: 56; height: 56; anchors.verticalCenter: parent.verticalCenter }
                Label {
                    id: broughtAmount
                    anchors.left: broughtIcon.right
                    anchors.leftMargin: Theme.gap / 2
                    anchors.right: parent.right
                    height: parent.height
                    font.pixelSize: Theme.headingSize
                    wrapMode: Text.NoWrap
                    textFormat: Text.StyledText
                }
            }
        }

        // The trip under way: the time left over a bar that empties.
        Item {
            id: progress
            Script { type: "ShownByTag"; fields: ({ animator: animator, tags: ["timer", "speedup"] }) }
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacing
            y: header.height + 84
            width: 170
            height: 44
            Script { type: "ProgressBarIcon"; fields: ({ timerGroupIcon: timeLeft, progressBar: left, fill: left }) }
            Item {
                id: left
                readonly property string kind: "Slider"
                property real from: 0
                property real to: 1
                property real value: 0
                signal moved()
                anchors.bottom: parent.bottom
                width: parent.width
                height: 12
                ProgressBar { anchors.fill: parent; value: left.value; fill: Theme.premium }
            }
            Row {
                id: timeLeft
                spacing: 4
                Script { type: "TimerGroupIcon"; fields: ({ amount: leftAmount, slash: leftSlash, icon: leftIcon, text: leftText, time: leftTime }) }
                IconStrokeGroup { id: leftIcon; width: 1; height: 1 }
                // The countdown is read at a glance, so it is set at the body's size rather than the caption's.
                Label { id: leftAmount; font.pixelSize: Theme.textSize; wrapMode: Text.NoWrap }
                Label { id: leftSlash; text: "/"; font.pixelSize: Theme.textSize }
                Label { id: leftText; font.pixelSize: Theme.textSize; wrapMode: Text.NoWrap }
                Label { id: leftTime; color: Theme.muted; font.pixelSize: Theme.textSize; wrapMode: Text.NoWrap }
            }
        }

        // The points a trip would earn towards the season's pass, at the end of the name's band.
        Item {
            id: points
            visible: false
            anchors.right: parent.right
            anchors.rightMargin: Theme.gap
            y: (header.height - height) / 2
            width: 110
            height: 40
            Script { type: "CurrencyWidget"; fields: ({ uiIconStrokeGroup: pointsIcon, amount: pointsAmount, fadeGroup: pointsFade }) }
            Group {
                id: pointsFade
                IconStrokeGroup { id: pointsIcon; width: 40; height: 40 }
                Label { id: pointsAmount; x: 44; height: 40; color: Theme.onColour; font.pixelSize: Theme.smallTextSize; wrapMode: Text.NoWrap }
            }
        }

        GameButton {
            id: send
            Script { type: "ShownByTag"; fields: ({ animator: animator, tags: ["idle", "confirm"] }) }
            Script { id: sendTarget; type: "OnboardingTargetComponent" }
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Theme.spacing
            anchors.bottomMargin: Theme.spacing + Theme.lipHeight
        }
        // Finishing the trip at once; its price is the dialog's to show.
        Button {
            id: speedup
            variant: "premium"
            caption.visible: false
            opacity: root.speedupOffered ? 1 : 0
            enabled: root.speedupOffered
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Theme.spacing
            anchors.bottomMargin: Theme.spacing + Theme.lipHeight
            property alias priceStyle: speedupStyle
            Script { type: "ShownByTag"; fields: ({ animator: animator, tags: ["timer", "speedup"] }) }
            Script { type: "UIIconStrokeAmountButton"; fields: ({ label: speedupCaption, iconStrokeGroup: speedupIcon, amountText: speedupAmount }) }
            Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
            Row {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: (speedup.pressed ? Theme.lipHeight / 2 : 0) - Theme.lipHeight / 2
                spacing: Theme.gap / 2
                StyledLabel {
                    id: speedupCaption
                    anchors.verticalCenter: parent.verticalCenter
                    textStyle: "Light"
                    wrapMode: Text.NoWrap
                    Script {
                        id: speedupStyle
                        type: "TextStyleChanger"
                        fields: ({ textComponent: speedupCaption, stylesData: [{ StyleName: "Light", ColorState: "Normal" },
                                                                               { StyleName: "Error", ColorState: "Error" }] })
                    }
                }
                Label { id: speedupAmount; visible: text !== ""; color: Theme.onColour; wrapMode: Text.NoWrap }
                IconStrokeGroup { id: speedupIcon; width: 44; height: 44; anchors.verticalCenter: parent.verticalCenter }
            }
        }
        GameButton {
            id: collect
            Script { type: "ShownByTag"; fields: ({ animator: animator, tags: ["collect"] }) }
            Script { id: collectTarget; type: "OnboardingTargetComponent" }
            variant: "collect"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Theme.spacing
            anchors.bottomMargin: Theme.spacing + Theme.lipHeight
        }
    }
}
