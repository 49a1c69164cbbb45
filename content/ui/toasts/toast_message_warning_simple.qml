import Lumex.Widgets

ToastPrefab { toastKind: "warning"; simple: true }
