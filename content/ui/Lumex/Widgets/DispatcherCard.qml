import QtQuick
import Lumex

// One train out with a dispatcher: its name and the map it went to, its picture, what it carries, and its trip's time
// left over a bar; under way it offers the speed-up, back home the collect. A kind's card sets what it shows: the
// giver it serves, and for a refinery what goes in and what comes out.
Item {
    id: root
    width: 380
    height: 500
    property bool giver: false
    property bool refinery: false
    readonly property string face: animator.tag
    // The train's rarity, from the variant of the key the card was made by ("TrainDispatcherCard_Mine_Rare").
    property var variants: []
    readonly property int rarity: {
        const order = ["Common", "Rare", "Epic", "Legendary", "Mythic"]
        for (const variant of variants) {
            const index = order.indexOf(variant)
            if (index >= 0)
                return index
        }
        return 0
    }

    Script {
        type: "TrainDispatcherCardWidget"
        fields: {
            var parts = { thumbnailImage: picture, nameTxt: name, mapText: mapNumber, resourceIcon: cargoIcon,
                          resourceAmount: cargoAmount, progress: left, timerText: timeLeft, speedUpButton: speedup,
                          collectBtn: collect, deliveryIndicator: onTheWay, finishedIndicator: finished,
                          animator: animator }
            if (root.giver)
                parts.questGiverIcon = giverIcon
            if (root.refinery) {
                parts.fetchGroup = cargo
                parts.sendGroup = sending
                parts.producedResourceIcon = productIcon
                parts.deliveredResourceIcon = inputIcon
            }
            return parts
        }
    }
    StateAnimator {
        id: animator
        parameters: [{ Name: "Show" }, { Name: "Hide" }, { Name: "Idle" }, { Name: "EnRoute" }, { Name: "Collect" }]
        layers: [{
            Name: "Trip", Entry: "EnRoute",
            States: [{ Name: "Idle", Tag: "idle" }, { Name: "EnRoute", Tag: "enroute" }, { Name: "Collect", Tag: "collect" }],
            Transitions: [{ From: "Any", To: "Idle", Trigger: "Idle" }, { From: "Any", To: "EnRoute", Trigger: "EnRoute" },
                          { From: "Any", To: "Collect", Trigger: "Collect" }]
        }, {
            Name: "ShowHide", Entry: "TrainCard_Hidden",
            States: [{ Name: "TrainCard_Hidden", Tag: "hidden" }, { Name: "Showing", Tag: "shown", Duration: 0.25, Next: "Shown" },
                     { Name: "Shown", Tag: "shown" }, { Name: "Hiding", Tag: "hidden", Duration: 0.2, Next: "TrainCard_Hidden" }],
            Transitions: [{ From: "Any", To: "Showing", Trigger: "Show" }, { From: "Any", To: "Hiding", Trigger: "Hide" }]
        }]
    }
    // A card that goes fades out while it hides, within the hiding's own time, for it is given back to the pool the
    // moment that ends.
    readonly property bool hiding: (animator.layerStates[1] || "") === "Hiding"
    opacity: hiding || (animator.layerStates[1] || "") === "TrainCard_Hidden" ? 0 : 1
    Behavior on opacity { NumberAnimation { duration: root.hiding ? 180 : Theme.motion; easing.type: Easing.OutCubic } }

    Card {
        anchors.fill: parent

        Rectangle {
            id: header
            width: parent.width
            height: 66
            radius: Theme.radius
            color: Theme.rarityColour(root.rarity)
            Rectangle { width: parent.width; height: parent.radius; anchors.bottom: parent.bottom; color: parent.color }
            Label {
                id: name
                x: Theme.gap
                width: parent.width - 3 * Theme.gap - mapBadge.width
                height: parent.height
                color: Theme.onColour
                font.pixelSize: Theme.smallTextSize + 2
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
            }
            // The number of the map the train went to.
            Rectangle {
                id: mapBadge
                anchors.right: parent.right
                anchors.rightMargin: Theme.gap
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(height, mapNumber.implicitWidth + Theme.gap)
                height: 44
                radius: height / 2
                color: Theme.card
                Label {
                    id: mapNumber
                    anchors.centerIn: parent
                    font.pixelSize: Theme.smallTextSize
                    wrapMode: Text.NoWrap
                }
            }
        }

        AddressableIcon {
            id: picture
            x: Theme.gap
            y: header.height + Theme.gap
            width: root.giver ? 220 : parent.width - 2 * Theme.gap
            height: 130
            fillMode: Image.PreserveAspectFit
        }
        // Who the goods go to.
        Rectangle {
            visible: root.giver
            anchors.right: parent.right
            anchors.rightMargin: Theme.gap
            y: header.height + Theme.gap + 5
            width: 120
            height: 120
            radius: 60
            color: Theme.track
            AddressableIcon { id: giverIcon; anchors.fill: parent; anchors.margins: 8; fillMode: Image.PreserveAspectFit }
        }

        // What the train carries.
        Row {
            id: cargo
            anchors.horizontalCenter: parent.horizontalCenter
            y: header.height + 160
            height: 64
            spacing: Theme.gap / 2
            AddressableIcon { id: cargoIcon; width: 56; height: 56; anchors.verticalCenter: parent.verticalCenter }
            Label {
                id: cargoAmount
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: Theme.headingSize
                wrapMode: Text.NoWrap
            }
        }
        // Into a refinery: what goes in, and what it makes of it.
        Row {
            id: sending
            visible: false
            anchors.horizontalCenter: parent.horizontalCenter
            y: header.height + 160
            height: 64
            spacing: Theme.gap / 2
            AddressableIcon { id: inputIcon; width: 56; height: 56; anchors.verticalCenter: parent.verticalCenter }
            Icon { key: "Icon_ArrowRight"; width: 40; height: 40; anchors.verticalCenter: parent.verticalCenter }
            AddressableIcon { id: productIcon; width: 56; height: 56; anchors.verticalCenter: parent.verticalCenter }
        }

        // The trip's time left over a bar that fills as it runs.
        Item {
            id: trip
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: Theme.spacing
            y: header.height + 236
            height: 60
            Row {
                spacing: 6
                Item {
                    width: 34
                    height: 34
                    Icon { id: onTheWay; key: "Icon_Train"; anchors.fill: parent }
                    Icon { id: finished; key: "Icon_Check"; anchors.fill: parent; visible: false }
                }
                Label {
                    id: timeLeft
                    color: Theme.muted
                    font.pixelSize: Theme.smallTextSize
                    wrapMode: Text.NoWrap
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            Item {
                id: left
                readonly property string kind: "Slider"
                property real from: 0
                property real to: 1
                property real value: 0
                signal moved()
                anchors.bottom: parent.bottom
                width: parent.width
                height: 14
                ProgressBar { anchors.fill: parent; value: left.value; fill: root.face === "collect" ? Theme.collect : Theme.premium }
            }
        }

        Button {
            id: speedup
            variant: "premium"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Theme.spacing
            anchors.bottomMargin: Theme.spacing + Theme.lipHeight
            Script { type: "UIButton" }
            Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
        }
        Button {
            id: collect
            variant: "collect"
            visible: false
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Theme.spacing
            anchors.bottomMargin: Theme.spacing + Theme.lipHeight
            Script { type: "UIButton" }
            Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Collect" }) }
            Label {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: -Theme.lipHeight / 2
                color: Theme.onColour
                wrapMode: Text.NoWrap
                Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/Buttons/DispatcherCollect" }) }
            }
        }
    }
}
