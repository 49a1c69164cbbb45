import QtQuick
import Lumex

// The top bar's warehouse: how full it is, units on their way in green, and a tap opens the warehouse screen. When
// expanded, a card under it lists the resources held.
Item {
    id: root
    // Wide enough for the units on their way beside the amount.
    width: Math.max(330, figures.width + root.height + 6 + 2 * Theme.spacing)
    height: 72

    Script {
        type: "WarehouseWidgetController"
        fields: ({ container: resources, animator: animator, warehouseBtn: press, progressBarAmount: root,
                   emptyText: empty, collapseButton: close, excludeCurrencies: [] })
    }
    Script { type: "ProgressBarAmount"; fields: ({ firstText: held, secondText: capacity, progressBar: fill }) }

    StateAnimator {
        id: animator
        parameters: [{ Name: "ExpandTransition", Kind: "Trigger" }, { Name: "CollapseTransition", Kind: "Trigger" }]
        layers: [{
            Name: "Panel", Entry: "Collapsed",
            States: [
                { Name: "Collapsed", Tag: "", Duration: 1, Loop: true },
                { Name: "Expand", Tag: "expand", Duration: 0.2, Next: "Expanded" },
                { Name: "Expanded", Tag: "", Duration: 1, Loop: true },
                { Name: "Collapse", Tag: "collapse", Duration: 0.2, Next: "Collapsed" }
            ],
            Transitions: [{ From: "Any", To: "Expand", Trigger: "ExpandTransition" },
                          { From: "Any", To: "Collapse", Trigger: "CollapseTransition" }]
        }]
    }

    Item {
        id: face
        anchors.fill: parent

        RoundedBox {
            anchors.fill: parent
            anchors.leftMargin: root.height * 0.45
            anchors.topMargin: 8
            anchors.bottomMargin: 8
            radius: height / 2
            stretches: true
            // Faded by its colour, which keeps it in one draw with the shapes beside it.
            color: Qt.rgba(Theme.tray.r, Theme.tray.g, Theme.tray.b, 0.92)
        }
        Row {
            id: figures
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacing
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: -5
            spacing: 6
            Label { id: held; color: Theme.onColour; font.pixelSize: Theme.smallTextSize; wrapMode: Text.NoWrap }
            Label { text: "/"; color: Theme.onColour; font.pixelSize: Theme.smallTextSize; wrapMode: Text.NoWrap }
            Label { id: capacity; color: Theme.onColour; font.pixelSize: Theme.smallTextSize; wrapMode: Text.NoWrap }
        }
        MeterBar {
            id: fill
            anchors.left: parent.left
            anchors.leftMargin: root.height + 6
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacing
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 14
            height: 8
            fill: Theme.go
        }
        Icon {
            key: "Icon_Warehouse"
            width: root.height
            height: root.height
        }
    }
    Pressable {
        id: press
        anchors.fill: parent
        target: face
    }

    Card {
        id: panel
        readonly property bool open: animator.state === "Expand" || animator.state === "Expanded"
            || animator.state === "Collapse"
        // Shown by fading, not by visibility, which belongs to the object's active state.
        enabled: open
        opacity: !open ? 0 : animator.state === "Expand" ? animator.progress
            : animator.state === "Collapse" ? 1 - animator.progress : 1
        anchors.top: root.bottom
        anchors.topMargin: Theme.gap
        anchors.right: root.right
        width: Math.max(root.width, resources.width + 2 * Theme.gap)
        height: resources.height + close.height + 3 * Theme.gap

        Column {
            id: resources
            x: Theme.gap
            y: Theme.gap
            spacing: Theme.gap / 2
            Label {
                id: empty
                color: Theme.muted
                font.pixelSize: Theme.smallTextSize
                Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/TopBar/Warehouse/Empty" }) }
            }
        }
        IconButton {
            id: close
            iconName: "Icon_ArrowUp"
            colour: Theme.neutral
            implicitWidth: 76
            implicitHeight: 76
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.gap
            anchors.horizontalCenter: parent.horizontalCenter
        }
    }
}
